// A multicast callback field, as the scripts see one: handlers are added and removed one at
// a time, the whole list can be read and replaced, and a call runs every handler in the order
// added. Handlers compare as delegates do (same target and method), so removing a handler
// removes the one that was added for that target and method.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/delegate/Delegate.h"

namespace Tamsel::Common {

template <class... Args>
class MulticastDelegate {
public:
    using Handler = Delegate<Args...>;

    MulticastDelegate() = default;
    // A field set to one handler (none: an empty list).
    MulticastDelegate(Handler handler) {  // NOLINT: assigning one handler is the scripts' form
        if (handler) handlers_ = std::make_shared<std::vector<Handler>>(1, std::move(handler));
    }

    // Appends a handler; the same handler may be in the list more than once.
    void Add(Handler handler) {
        if (!handler) return;
        auto next = std::make_shared<std::vector<Handler>>(snapshot());
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }
    // Removes the last occurrence of an equal handler, if any.
    void Remove(const Handler& handler) {
        const auto& list = snapshot();
        auto it = std::find(list.rbegin(), list.rend(), handler);
        if (it == list.rend()) return;
        auto next = std::make_shared<std::vector<Handler>>(list);
        next->erase(next->begin() + (std::distance(it, list.rend()) - 1));
        handlers_ = std::move(next);
    }
    MulticastDelegate& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    MulticastDelegate& operator-=(const Handler& handler) {
        Remove(handler);
        return *this;
    }
    void Clear() { handlers_.reset(); }

    bool empty() const { return !handlers_ || handlers_->empty(); }
    explicit operator bool() const { return !empty(); }
    size_t size() const { return handlers_ ? handlers_->size() : 0; }
    bool Contains(const Handler& handler) const {
        const auto& list = snapshot();
        return std::find(list.begin(), list.end(), handler) != list.end();
    }
    // The handlers in call order.
    const std::vector<Handler>& handlers() const { return snapshot(); }

    // Calls the handlers present when the call starts, in order; a handler added or removed
    // by a handler takes effect from the next call. A handler that throws ends the call.
    void Invoke(Args... args) const {
        const auto list = handlers_;
        if (!list) return;
        for (const auto& handler : *list) handler(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    const std::vector<Handler>& snapshot() const {
        static const std::vector<Handler> kEmpty;
        return handlers_ ? *handlers_ : kEmpty;
    }

    // Replaced as a whole on every change, so a running call keeps the list it began with.
    std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace Tamsel::Common
