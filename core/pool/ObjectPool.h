// A pool of plain objects: Get hands out the most recently released item, or makes one when
// none is free (with the factory when one is given, else T's constructor).
#pragma once

#include <functional>
#include <memory>

#include "core/pool/PoolBase.h"

namespace Tamsel::Common {

template <class T>
class ObjectPool : public PoolBase<T, ObjectPool<T>> {
    using Base = PoolBase<T, ObjectPool<T>>;

public:
    using typename Base::Item;
    using typename Base::ItemCallback;
    using Factory = std::function<Item()>;
    using Base::Get;

    explicit ObjectPool(ItemCallback actionOnGet = {}, ItemCallback actionOnRelease = {}, Factory ationOnCreate = {},
                        bool collectionCheck = true)
        : Base(std::move(actionOnGet), std::move(actionOnRelease), collectionCheck),
          m_ActionOnCreate(std::move(ationOnCreate)) {}

    Item Get() {
        return this->TakeOrMake([this] { return m_ActionOnCreate ? m_ActionOnCreate() : std::make_shared<T>(); });
    }
    void Release(const Item& element) {
        if (this->MayRelease(element, "ObjectPool")) this->Push(element);
    }

private:
    Factory m_ActionOnCreate;
};

}  // namespace Tamsel::Common
