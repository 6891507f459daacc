// A pool of plain objects: Get hands out the most recently released item, or makes one when
// none is free (with the factory when one is given, else T's constructor).
#pragma once

#include <functional>
#include <memory>

#include "core/pool/PoolStore.h"

namespace Tamsel::Common {

template <class T>
class ObjectPool {
public:
    using Item = std::shared_ptr<T>;
    using ItemCallback = typename PoolStore<T>::ItemCallback;
    using Factory = std::function<Item()>;
    using PooledObject = Tamsel::Common::PooledObject<ObjectPool<T>>;

    explicit ObjectPool(ItemCallback actionOnGet = {}, ItemCallback actionOnRelease = {}, Factory ationOnCreate = {},
                        bool collectionCheck = true)
        : store_(std::move(actionOnGet), std::move(actionOnRelease), collectionCheck),
          m_ActionOnCreate(std::move(ationOnCreate)) {}

    Item Get() {
        return store_.Get([this] { return m_ActionOnCreate ? m_ActionOnCreate() : std::make_shared<T>(); });
    }
    PooledObject Get(Item& v) {
        v = Get();
        return PooledObject(v, *this);
    }
    void Release(const Item& element) {
        if (store_.MayRelease(element, "ObjectPool")) store_.Push(element);
    }

    int countAll() const { return store_.countAll; }
    int countInactive() const { return store_.countInactive(); }
    int countActive() const { return countAll() - countInactive(); }

private:
    PoolStore<T> store_;
    Factory m_ActionOnCreate;
};

}  // namespace Tamsel::Common
