// The event of a widget (a button's click, a slider's value change): listeners set by the
// content, which code cannot remove, and listeners added by code.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/delegate/Delegate.h"

namespace Tamsel::UI {

template <class... Args>
class UIEvent {
public:
    using Listener = Tamsel::Common::Delegate<Args...>;

    // Listeners from code, called after the content's, in the order added.
    void AddListener(Listener listener) {
        if (listener) code_.push_back(std::move(listener));
    }
    // Removes every code listener equal to this one (same target and method).
    void RemoveListener(const Listener& listener) { std::erase(code_, listener); }
    // Removes every listener that code added; the content's stay.
    void RemoveAllListeners() { code_.clear(); }

    // A listener set by the content the element was made from.
    void AddContentListener(Listener listener) {
        if (listener) content_.push_back(std::move(listener));
    }
    int contentListenerCount() const { return static_cast<int>(content_.size()); }
    int codeListenerCount() const { return static_cast<int>(code_.size()); }

    // Calls the listeners present when the call starts: a listener added or removed by a
    // listener takes effect from the next call.
    void Invoke(Args... args) const {
        std::vector<Listener> calls = content_;
        calls.insert(calls.end(), code_.begin(), code_.end());
        for (const auto& listener : calls) listener(args...);
    }

private:
    std::vector<Listener> content_;
    std::vector<Listener> code_;
};

}  // namespace Tamsel::UI
