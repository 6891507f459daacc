// A pool of scene objects cloned from one origin object. Destroy shuts the pool down: the
// free items are destroyed at once, and items released later are destroyed instead of kept.
// Before Destroy, Release refuses an empty item and an item already back in the pool as
// ObjectPool does (core/pool/ObjectPool.h).
#pragma once

#include <memory>

#include "core/pool/PoolBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"

namespace Tamsel::Common {

template <class T = Tamsel::Engine::GameObject>
class UnityObjectPool : public PoolBase<T, UnityObjectPool<T>> {
    static_assert(std::is_same_v<T, Tamsel::Engine::GameObject>, "the engine copies scene objects");
    using Base = PoolBase<T, UnityObjectPool<T>>;

public:
    using typename Base::Item;
    using typename Base::ItemCallback;
    using Base::Get;

    explicit UnityObjectPool(Item unityObj, ItemCallback actionOnGet = {}, ItemCallback actionOnRelease = {},
                             bool collectionCheck = true)
        : Base(std::move(actionOnGet), std::move(actionOnRelease), collectionCheck), m_Origin(std::move(unityObj)) {}

    Item Get() {
        return this->TakeOrMake([this] { return Tamsel::Engine::Instantiate(m_Origin); });
    }
    void Release(const Item& element) {
        if (m_IsDestroy) {
            Tamsel::Engine::DestroyImmediate(element);
            return;
        }
        if (this->MayRelease(element, "UnityObjectPool")) this->Push(element);
    }
    void Destroy() {
        for (const auto& item : this->m_Stack) Tamsel::Engine::DestroyImmediate(item);
        this->m_Stack.clear();
        m_IsDestroy = true;
    }

private:
    Item m_Origin;
    bool m_IsDestroy = false;
};

}  // namespace Tamsel::Common
