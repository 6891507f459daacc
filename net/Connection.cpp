/*
 * Keeps numbered handlers and calls them from a copy, so a handler may add or remove handlers
 * without deadlock; such changes count from the next Raise.
 */
#include "net/Connection.h"

#include <algorithm>

namespace Tamsel::NetConnectionForDebug {

int ConnectionEvent::Add(Handler handler) {
    std::lock_guard guard(lock_);
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
}

void ConnectionEvent::Remove(int id) {
    std::lock_guard guard(lock_);
    // An unknown id leaves the list unchanged.
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void ConnectionEvent::Raise() const {
    std::vector<std::pair<int, Handler>> handlers;
    {
        std::lock_guard guard(lock_);
        handlers = handlers_;
    }
    for (const auto& [id, handler] : handlers) {
        if (handler) handler();
    }
}

}  // namespace Tamsel::NetConnectionForDebug
