// A pool of plain objects: Get hands out the most recently released item, or makes one when
// none is free (with the factory when one is given, else T's constructor).
//
// Where the pool refuses: Release turns down an empty item, and, while collectionCheck is on
// (the default), an item that is already back in the pool, each with a console error. So a
// second release of one item does not store it twice, and two later Gets never hand out the
// same item. With collectionCheck off the pool takes the caller's word and stores it again.
// Only the free items are compared: an item the pool never made is taken like its own.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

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

    // A type without a public default constructor (a scene object) needs the factory; without
    // one the pool makes none.
    Item Get() {
        return this->TakeOrMake([this]() -> Item {
            if (m_ActionOnCreate) return m_ActionOnCreate();
            if constexpr (std::is_default_constructible_v<T>) return std::make_shared<T>();
            return nullptr;
        });
    }
    void Release(const Item& element) {
        if (this->MayRelease(element, "ObjectPool")) this->Push(element);
    }

private:
    Factory m_ActionOnCreate;
};

}  // namespace Tamsel::Common
