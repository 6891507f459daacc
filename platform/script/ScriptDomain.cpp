/*
 * Runs Lua scripts in a state with an instruction budget and a memory cap. The constructor creates
 * the state on its own allocator, installs the count hook and opens the permitted libraries in a
 * protected call. Later work enters through Compile, Call or Resume, each of which holds a
 * CallScope; the depth it counts switches the cap on, and the outermost scope starts a fresh
 * budget. Hooks and C functions get back to the object through the state's extra space, which is
 * therefore filled right after the state is created.
 */
#include "platform/script/ScriptDomain.h"

#include <cstdlib>
#include <cstring>
#include <lua.hpp>

#include "platform/engine/Console.h"
#include "platform/script/ScriptError.h"

namespace Tamsel::Script {
namespace {

// Instructions between two looks at the budget.
constexpr int kHookStep = 1000;

// Lua copies the main thread's extra space into each new thread, so the lookup works from
// coroutines too.
ScriptDomain*& DomainSlot(lua_State* L) { return *static_cast<ScriptDomain**>(lua_getextraspace(L)); }

// The error object as text, with the script's traceback (the message handler of every call).
int MessageHandler(lua_State* L) {
    const char* message = lua_tostring(L, 1);
    if (message == nullptr) {
        if (luaL_callmeta(L, 1, "__tostring") && lua_type(L, -1) == LUA_TSTRING) {
            message = lua_tostring(L, -1);
        } else {
            message = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        }
    }
    // Level 1 leaves this handler itself out of the traceback.
    luaL_traceback(L, L, message, 1);
    return 1;
}

std::string ErrorText(lua_State* L, int status, int index, size_t cap) {
    // Lua does not run the message handler for a memory error, so this text carries no traceback.
    if (status == LUA_ERRMEM) {
        return "script stopped: memory cap of " + std::to_string(cap) + " bytes reached (not enough memory)";
    }
    const char* text = lua_tostring(L, index);
    return text ? text : "(error object is not a text)";
}

// load() with text chunks only: the mode argument is always "t".
int TextOnlyLoad(lua_State* L) {
    // Taken before anything is pushed, so that the final top minus n is the number of results.
    const int n = lua_gettop(L);
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, 1);
    if (n >= 2) {
        lua_pushvalue(L, 2);
    } else {
        // The nil stands in for a missing chunk name and keeps the mode in third place.
        lua_pushnil(L);
    }
    lua_pushliteral(L, "t");
    int args = 3;
    // The environment is passed on only when given, because load takes an explicit nil as the
    // environment.
    if (n >= 4) {
        lua_pushvalue(L, 4);
        args = 4;
    }
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L) - n;
}

// string.rep without its one slow case: an empty result repeated n times loops n times in C,
// out of reach of the instruction budget.
int BoundedRep(lua_State* L) {
    size_t length = 0, separator = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Integer count = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    if (count > 0 && length + separator == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    // Other repeats with a positive count build at least count - 1 bytes, so the memory cap bounds
    // them. The original string.rep is in the upvalue and goes below the arguments.
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// setmetatable without finalizers: Lua runs __gc with its hooks off, out of reach of the
// budget, so a looping finalizer could hang any garbage collection and the close.
int SetMetatableWithoutFinalizer(lua_State* L) {
    if (lua_istable(L, 2)) {
        lua_pushliteral(L, "__gc");
        // A raw read runs no __index. Lua marks an object for finalization when its metatable is
        // set, so a __gc field added to the metatable afterwards has no effect and this is the
        // moment to check.
        const bool hasFinalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (hasFinalizer) return luaL_error(L, "finalizers (__gc) are not available to scripts");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

}  // namespace

std::string BudgetErrorText(uint64_t limit) {
    return "script stopped: more than " + std::to_string(limit) + " instructions in one call";
}

ScriptDomain::CallScope::CallScope(ScriptDomain& d) : domain(d) {
    // A call made from inside another raises the depth from 1 to 2 and resets nothing, so nested
    // calls spend the outer call's budget.
    if (domain.depth_++ == 0) {
        domain.executed_ = 0;
        domain.exhausted_ = false;
    }
}
ScriptDomain::CallScope::~CallScope() { --domain.depth_; }

std::shared_ptr<ScriptDomain> ScriptDomain::Create(const ScriptLimits& limits) {
    std::shared_ptr<ScriptDomain> domain(new ScriptDomain(limits));
    return domain->L_ ? domain : nullptr;
}

ScriptDomain::ScriptDomain(const ScriptLimits& limits) : limits_(limits) {
    // The allocator already runs during this call; the member initializers have set used_ and
    // depth_ to 0 by then, so the cap is not applied yet.
    L_ = lua_newstate(&ScriptDomain::Allocate, this);
    if (!L_) return;
    DomainSlot(L_) = this;
    lua_atpanic(L_, [](lua_State* L) -> int {
        // Only a failure outside every protected call gets here; never let Lua abort.
        throw ScriptError(std::string("script state panic: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?"));
    });
    // Threads created later inherit this hook, which brings coroutines under the budget.
    lua_sethook(L_, &ScriptDomain::CountHook, LUA_MASKCOUNT, kHookStep);
    lua_pushcfunction(L_, [](lua_State* L) -> int {
        ScriptDomain::From(L)->OpenSandbox();
        return 0;
    });
    // With the scope open, the libraries count against the cap, and a failure closes the state,
    // which makes Create return null.
    CallScope scope(*this);
    if (lua_pcall(L_, 0, 0, 0) != LUA_OK) {
        lua_close(L_);
        L_ = nullptr;
    }
}

ScriptDomain::~ScriptDomain() { Close(); }

void ScriptDomain::Close() {
    if (!L_) return;
    lua_State* L = L_;
    // Cleared before lua_close so that userdata finalizers run by the close already find the
    // domain closed, and a second Close does nothing.
    L_ = nullptr;
    lua_close(L);
}

ScriptDomain* ScriptDomain::From(lua_State* L) { return L ? DomainSlot(L) : nullptr; }

// The cap is compared with the total after the change: with 1000 bytes in use, growing a block
// from 100 to 160 tests 1000 - 100 + 160 = 1060. After a refusal Lua collects garbage and tries
// once more before it raises a memory error.
void* ScriptDomain::Allocate(void* ud, void* ptr, size_t osize, size_t nsize) {
    auto* self = static_cast<ScriptDomain*>(ud);
    // For a new block Lua passes a type tag in osize, not a size.
    const size_t old = ptr ? osize : 0;
    if (nsize == 0) {
        std::free(ptr);
        self->used_ -= old;
        return nullptr;
    }
    // The cap holds while scripts run; the module's own pushes between calls always succeed,
    // so they can never fail outside a protected call.
    if (nsize > old && self->depth_ > 0 && self->used_ - old + nsize > self->limits_.memoryBytes) return nullptr;
    void* grown = std::realloc(ptr, nsize);
    if (!grown) return nullptr;
    // Updated after realloc succeeds; on failure the old block stays valid and stays counted.
    self->used_ = self->used_ - old + nsize;
    return grown;
}

void ScriptDomain::CountHook(lua_State* L, lua_Debug*) {
    ScriptDomain* self = From(L);
    if (!self) return;
    if (!self->exhausted_ && self->depth_ > 0) {
        // A thread stopped earlier is still looked at every instruction: back to the usual step.
        if (lua_gethookcount(L) != kHookStep) lua_sethook(L, &ScriptDomain::CountHook, LUA_MASKCOUNT, kHookStep);
        // The budget is checked in whole steps: a limit of 2500 passes at 1000 and 2000 and stops
        // at 3000.
        self->executed_ += kHookStep;
        if (self->executed_ <= self->limits_.instructionsPerCall) return;
        // The flag belongs to the whole state, so another coroutine is stopped at its own next
        // hook. It holds until a new outermost CallScope clears it.
        self->exhausted_ = true;
    }
    // From now on every instruction raises, so a script that catches the error cannot go on.
    lua_sethook(L, &ScriptDomain::CountHook, LUA_MASKCOUNT, 1);
    luaL_error(L, "%s", BudgetErrorText(self->limits_.instructionsPerCall).c_str());
}

int ScriptDomain::Print(lua_State* L) {
    std::string line;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        size_t length = 0;
        // Applies __tostring and pushes the text, which must be copied into line before the pop.
        // Using the length keeps embedded zeros.
        const char* text = luaL_tolstring(L, i, &length);
        if (i > 1) line += '\t';
        line.append(text, length);
        lua_pop(L, 1);
    }
    ScriptDomain* self = From(L);
    if (self && self->print_) {
        self->print_(line);
    } else {
        Engine::Console::Log(line);
    }
    return 0;
}

void ScriptDomain::OpenSandbox() {
    lua_State* L = L_;
    static const luaL_Reg kLibraries[] = {{LUA_GNAME, luaopen_base},       {LUA_STRLIBNAME, luaopen_string},
                                          {LUA_TABLIBNAME, luaopen_table}, {LUA_MATHLIBNAME, luaopen_math},
                                          {LUA_UTF8LIBNAME, luaopen_utf8}, {LUA_COLIBNAME, luaopen_coroutine}};
    for (const auto& library : kLibraries) {
        luaL_requiref(L, library.name, library.func, 1);
        lua_pop(L, 1);
    }
    // Of os, only the clock and date functions.
    luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 0);
    // The full os table was loaded without becoming a global; this smaller table takes its name.
    lua_createtable(L, 0, 3);
    for (const char* name : {"time", "clock", "date"}) {
        // Index -2 is the full table here, but the new one in the next line, once the value lies
        // on top.
        lua_getfield(L, -2, name);
        lua_setfield(L, -2, name);
    }
    lua_setglobal(L, LUA_OSLIBNAME);
    lua_pop(L, 1);

    lua_pushnil(L);
    lua_setglobal(L, "dofile");
    lua_pushnil(L);
    lua_setglobal(L, "loadfile");
    // The original must be fetched before the global is overwritten, since the wrapper calls it
    // through its upvalue. The same goes for setmetatable and rep.
    lua_getglobal(L, "load");
    lua_pushcclosure(L, TextOnlyLoad, 1);
    lua_setglobal(L, "load");
    lua_pushcfunction(L, &ScriptDomain::Print);
    lua_setglobal(L, "print");
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, SetMetatableWithoutFinalizer, 1);
    lua_setglobal(L, "setmetatable");

    lua_getglobal(L, LUA_STRLIBNAME);
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
    // Replaced inside the string table itself, which strings also use for method calls, so
    // ("x"):rep(3) reaches the wrapper as well.
    lua_getfield(L, -1, "rep");
    lua_pushcclosure(L, BoundedRep, 1);
    lua_setfield(L, -2, "rep");
    lua_pop(L, 1);
}

bool ScriptDomain::Compile(std::string_view text, const std::string& chunkName, std::string& error) {
    if (!L_) {
        error = "script state is closed";
        return false;
    }
    int status;
    {
        CallScope scope(*this);  // compiling is bounded by the memory cap too
        // The leading "=" makes Lua show the chunk name as it is in messages, instead of wrapping
        // it as [string "..."].
        status = luaL_loadbufferx(L_, text.data(), text.size(), ("=" + chunkName).c_str(), "t");
    }
    if (status != LUA_OK) {
        error = ErrorText(L_, status, -1, limits_.memoryBytes);
        lua_pop(L_, 1);
        return false;
    }
    return true;
}

bool ScriptDomain::LoadAssembly(std::string_view text, const std::string& chunkName, std::string& error) {
    // Compile leaves the main chunk on top of the stack, where Call expects a function with no
    // arguments.
    return Compile(text, chunkName, error) && Call(0, 0, error);
}

bool ScriptDomain::PushPath(std::string_view fullName) const {
    if (!L_ || fullName.empty()) return false;
    lua_pushglobaltable(L_);
    size_t start = 0;
    while (true) {
        const size_t dot = fullName.find('.', start);
        const std::string_view part =
            fullName.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Also catches a missing step, since the nil from the previous round is not a table. Empty
        // parts, as in "A..B", are refused.
        if (!lua_istable(L_, -1) || part.empty()) {
            lua_pop(L_, 1);
            return false;
        }
        lua_pushlstring(L_, part.data(), part.size());
        // A raw read cannot run a script's __index, which would happen here outside a protected
        // call.
        lua_rawget(L_, -2);
        // Drops the parent, so the walk takes one stack slot at any depth.
        lua_remove(L_, -2);
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (lua_isnil(L_, -1)) {
        lua_pop(L_, 1);
        return false;
    }
    return true;
}

bool ScriptDomain::Call(int nargs, int nresults, std::string& error) {
    if (!L_) {
        error = "script state is closed";
        return false;
    }
    lua_State* L = L_;
    // The function's own index: with a function and 2 arguments in slots 5 to 7, base is 7 - 2 =
    // 5. The handler goes in there and moves the function to 6.
    const int base = lua_gettop(L) - nargs;
    lua_pushcfunction(L, MessageHandler);
    lua_insert(L, base);
    int status;
    {
        CallScope scope(*this);
        status = lua_pcall(L, nargs, nresults, base);
    }
    // Removed on success and on failure alike, so the results or the error move down to where the
    // function was.
    lua_remove(L, base);
    if (status != LUA_OK) {
        error = ErrorText(L, status, -1, limits_.memoryBytes);
        lua_pop(L, 1);
        return false;
    }
    return true;
}

int ScriptDomain::Resume(lua_State* thread, int nargs, int& nresults, std::string& error) {
    nresults = 0;
    if (!L_) {
        error = "script state is closed";
        return LUA_ERRRUN;
    }
    int status;
    {
        CallScope scope(*this);
        status = lua_resume(thread, L_, nargs, &nresults);
    }
    if (status == LUA_OK || status == LUA_YIELD) return status;
    if (status == LUA_ERRMEM) {
        error = ErrorText(thread, status, -1, limits_.memoryBytes);
    } else {
        // A failed coroutine keeps its call stack, so the traceback can be taken from it
        // afterwards; no message handler is needed as in Call.
        const char* message = lua_tostring(thread, -1);
        luaL_traceback(L_, thread, message ? message : "(error object is not a text)", 0);
        // Copied before the pop, after which Lua may free the string.
        error = lua_tostring(L_, -1);
        lua_pop(L_, 1);
    }
    // Comes last because message points to a string held by this stack.
    lua_settop(thread, 0);
    return status;
}

}  // namespace Tamsel::Script
