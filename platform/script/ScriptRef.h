// A reference from C++ to a Lua value (a function, a table, a coroutine), kept in the state's
// registry. Copies share one registry slot. Once the state is closed the reference is inert:
// Push pushes nothing, and nothing reaches the closed state.
#pragma once

#include <memory>

#include "platform/script/ScriptDomain.h"

namespace Tamsel::Script {

class ScriptRef {
public:
    ScriptRef() = default;
    // References the value at `index` of the domain's main stack (or of a thread of it).
    ScriptRef(lua_State* L, int index);

    // The domain while it is open (held for as long as the caller keeps the result); null once
    // it is closed or gone.
    std::shared_ptr<ScriptDomain> domain() const;
    explicit operator bool() const { return domain() != nullptr; }
    // Pushes the value onto the domain's main stack; false (nothing pushed) once closed.
    bool Push() const;
    // The address that identifies the referenced Lua value (a function or table).
    const void* identity() const { return slot_ ? slot_->identity : nullptr; }
    bool operator==(const ScriptRef& other) const { return identity() == other.identity(); }
    void Reset() { slot_.reset(); }

private:
    struct Slot {
        std::weak_ptr<ScriptDomain> domain;
        int ref;
        const void* identity;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

}  // namespace Tamsel::Script
