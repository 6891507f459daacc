// What the pools share: the free stack (last released, first handed out), the get and release
// callbacks, the count of items made, the check that refuses an item released twice, and the
// PooledObject form of Get. Pool is the pool class itself, with Get() and Release(item).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Console.h"

namespace Tamsel::Common {

template <class Pool>
class PooledObject;

template <class T, class Pool>
class PoolBase {
public:
    using Item = std::shared_ptr<T>;
    using ItemCallback = std::function<void(const Item&)>;
    using PooledObject = Tamsel::Common::PooledObject<Pool>;

    // Also stores the item in `v`; the result gives it back when it goes out of scope.
    PooledObject Get(Item& v) {
        auto& pool = static_cast<Pool&>(*this);
        v = pool.Get();
        return PooledObject(v, pool);
    }

    int countAll() const { return countAll_; }
    int countInactive() const { return static_cast<int>(m_Stack.size()); }
    int countActive() const { return countAll() - countInactive(); }

protected:
    PoolBase(ItemCallback actionOnGet, ItemCallback actionOnRelease, bool collectionCheck)
        : m_ActionOnGet(std::move(actionOnGet)),
          m_ActionOnRelease(std::move(actionOnRelease)),
          m_CollectionCheck(collectionCheck) {}

    // The top of the stack, else make() (counted); then the get callback.
    template <class Make>
    Item TakeOrMake(Make&& make) {
        Item item;
        if (!m_Stack.empty()) {
            item = std::move(m_Stack.back());
            m_Stack.pop_back();
        } else {
            item = make();
            if (!item) return nullptr;
            ++countAll_;
        }
        if (m_ActionOnGet) m_ActionOnGet(item);
        return item;
    }

    // Whether the item may go back: not empty and, with the check on, not already free.
    // A second release would hand one item out twice later.
    bool MayRelease(const Item& element, const char* poolName) const {
        if (!element) {
            Tamsel::Engine::Console::LogError(std::string(poolName) + ":Release an empty item !!!");
            return false;
        }
        if (m_CollectionCheck && std::find(m_Stack.begin(), m_Stack.end(), element) != m_Stack.end()) {
            Tamsel::Engine::Console::LogError(std::string(poolName) + ":Release an item that is already in the pool !!!");
            return false;
        }
        return true;
    }

    // The release callback, then onto the stack.
    void Push(const Item& element) {
        if (m_ActionOnRelease) m_ActionOnRelease(element);
        m_Stack.push_back(element);
    }

    std::vector<Item> m_Stack;
    ItemCallback m_ActionOnGet;
    ItemCallback m_ActionOnRelease;
    bool m_CollectionCheck;
    int countAll_ = 0;
};

// Hands its item back to its pool when it goes out of scope (or on Dispose). It must not
// outlive the pool.
template <class Pool>
class PooledObject {
public:
    using Item = typename Pool::Item;

    PooledObject(Item value, Pool& pool) : m_ToReturn(std::move(value)), m_Pool(&pool) {}
    PooledObject(PooledObject&& other) noexcept
        : m_ToReturn(std::move(other.m_ToReturn)), m_Pool(std::exchange(other.m_Pool, nullptr)) {}
    PooledObject(const PooledObject&) = delete;
    PooledObject& operator=(const PooledObject&) = delete;
    PooledObject& operator=(PooledObject&&) = delete;
    ~PooledObject() { Dispose(); }

    void Dispose() {
        if (auto* pool = std::exchange(m_Pool, nullptr)) pool->Release(m_ToReturn);
    }

private:
    Item m_ToReturn;
    Pool* m_Pool;
};

}  // namespace Tamsel::Common
