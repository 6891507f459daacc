/*
 * Turns a stack value into a luaL_ref registry slot that lasts until the last copy of the
 * reference goes, checking closed() before it touches the state.
 */
#include "platform/script/ScriptRef.h"

#include <lua.hpp>

namespace Tamsel::Script {

ScriptRef::ScriptRef(lua_State* L, int index) {
    ScriptDomain* domain = ScriptDomain::From(L);
    // Nil leaves slot_ empty, so such a reference tests false and Push returns false.
    if (!domain || domain->closed() || lua_isnoneornil(L, index)) return;
    lua_State* main = domain->state();
    const void* identity = lua_topointer(L, index);
    lua_pushvalue(L, index);
    // luaL_ref pops from the stack it is given, so a coroutine's copy moves to the main stack
    // first.
    if (L != main) lua_xmove(L, main, 1);
    const int ref = luaL_ref(main, LUA_REGISTRYINDEX);
    slot_.reset(new Slot{domain->weak_from_this(), ref, identity});  // no temporary: its destructor would unref
}

ScriptRef::Slot::~Slot() {
    if (auto owner = domain.lock(); owner && !owner->closed()) luaL_unref(owner->state(), LUA_REGISTRYINDEX, ref);
}

std::shared_ptr<ScriptDomain> ScriptRef::domain() const {
    if (!slot_) return nullptr;
    auto owner = slot_->domain.lock();
    return owner && !owner->closed() ? owner : nullptr;
}

bool ScriptRef::Push() const {
    auto owner = domain();
    if (!owner) return false;
    lua_rawgeti(owner->state(), LUA_REGISTRYINDEX, slot_->ref);
    return true;
}

}  // namespace Tamsel::Script
