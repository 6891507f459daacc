// A pool of scene objects cloned from one origin object. Destroy shuts the pool down: the
// free items are destroyed at once, and items released later are destroyed instead of kept.
#pragma once

#include <memory>

#include "core/pool/PoolStore.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"

namespace Tamsel::Common {

template <class T = Tamsel::Engine::GameObject>
class UnityObjectPool {
    static_assert(std::is_same_v<T, Tamsel::Engine::GameObject>, "the engine copies scene objects");

public:
    using Item = std::shared_ptr<T>;
    using ItemCallback = typename PoolStore<T>::ItemCallback;
    using PooledObject = Tamsel::Common::PooledObject<UnityObjectPool<T>>;

    explicit UnityObjectPool(Item unityObj, ItemCallback actionOnGet = {}, ItemCallback actionOnRelease = {},
                             bool collectionCheck = true)
        : store_(std::move(actionOnGet), std::move(actionOnRelease), collectionCheck), m_Origin(std::move(unityObj)) {}

    Item Get() {
        return store_.Get([this] { return Tamsel::Engine::Instantiate(m_Origin); });
    }
    PooledObject Get(Item& v) {
        v = Get();
        return PooledObject(v, *this);
    }
    void Release(const Item& element) {
        if (m_IsDestroy) {
            Tamsel::Engine::DestroyImmediate(element);
            return;
        }
        if (store_.MayRelease(element, "UnityObjectPool")) store_.Push(element);
    }
    void Destroy() {
        for (const auto& item : store_.m_Stack) Tamsel::Engine::DestroyImmediate(item);
        store_.m_Stack.clear();
        m_IsDestroy = true;
    }

    int countAll() const { return store_.countAll; }
    int countInactive() const { return store_.countInactive(); }
    int countActive() const { return countAll() - countInactive(); }

private:
    PoolStore<T> store_;
    Item m_Origin;
    bool m_IsDestroy = false;
};

}  // namespace Tamsel::Common
