/*
 * Runs script coroutines under the engine's routine runner. MakeScriptRoutine turns a script value
 * into a Lua thread through the adaptor kept in the registry, and Run then alternates Step, which
 * resumes the thread once, with a co_await on the condition that Step stored. ReadWait translates
 * the yielded value into that condition. RegisterRoutineAdaptor must have run in the state before
 * a routine is made, as it stores the adaptor and creates the wait constructors.
 */
#include "shell/scripthost/ScriptRoutine.h"

#include <string>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ScriptError.h"

namespace Tamsel {
namespace {

// The object a wait constructor hands to the script; seconds is read only for Seconds and
// Realtime, condition only for Until and While.
struct Wait {
    enum class Kind { Seconds, Realtime, EndOfFrame, Until, While } kind = Kind::EndOfFrame;
    float seconds = 0;
    Script::ScriptRef condition;
};

std::vector<YieldReader>& Readers() {
    static std::vector<YieldReader> readers;
    return readers;
}

// Splits the message at the traceback marker and skips the newline before it, so the stack text
// begins with "stack traceback:". Without the marker, find gives npos, substr keeps the whole
// message and the stack is empty.
void LogRoutineError(const std::string& error) {
    const auto at = error.find("\nstack traceback:");
    Engine::Console::LogException(error.substr(0, at), at == std::string::npos ? "" : error.substr(at + 1));
}

// Wraps a script predicate so that true means the wait is over. WaitUntil passes whileTrue as
// false and uses the value as it is; WaitWhile passes true and inverts it, so a function that
// returns true keeps the routine waiting.
std::function<bool()> Condition(const Script::ScriptRef& fn, bool whileTrue) {
    return [fn, whileTrue] {
        try {
            const bool value = Script::CallScript<bool>(fn, "Func<Boolean>");
            return whileTrue ? !value : value;
        } catch (const std::exception& e) {
            LogRoutineError(e.what());
            return true;  // a failing condition no longer holds the routine
        }
    };
}

// Wait objects are tried first, then the added readers in order, and the first condition found
// wins. A value that none of them recognises waits for the next frame instead of failing.
Engine::WaitCondition ReadWait(lua_State* L, int index) {
    if (auto wait = Script::ToObject(L, index, Script::ClassOf<Wait>())) {
        const auto& w = *std::static_pointer_cast<Wait>(wait);
        switch (w.kind) {
            case Wait::Kind::Seconds: return Engine::WaitForSeconds(w.seconds).condition;
            case Wait::Kind::Realtime: return Engine::WaitForSecondsRealtime(w.seconds).condition;
            case Wait::Kind::EndOfFrame: return Engine::WaitForEndOfFrame().condition;
            case Wait::Kind::Until: return Engine::WaitUntil(Condition(w.condition, false)).condition;
            case Wait::Kind::While: return Engine::WaitUntil(Condition(w.condition, true)).condition;
        }
    }
    for (const auto& reader : Readers()) {
        if (auto condition = reader(L, index)) return *condition;
    }
    return Engine::NextFrame().condition;
}

// One step of the coroutine; false when it has ended (finished, failed, or its state is gone).
bool Step(const Script::ScriptRef& routine, Engine::WaitCondition& wait) {
    auto domain = routine.domain();
    if (!domain) return false;
    lua_State* L = domain->state();
    routine.Push();
    lua_State* thread = lua_tothread(L, -1);
    lua_pop(L, 1);
    if (!thread) return false;
    int results = 0;
    std::string error;
    const int status = domain->Resume(thread, 0, results, error);
    if (status == LUA_OK) return false;
    if (status != LUA_YIELD) {
        LogRoutineError(error);
        return false;
    }
    // The yielded values are on top of the thread's stack: with a top of 5 and 2 results, the
    // first is at index 4, and it alone decides the wait. They are popped afterwards so that the
    // next resume starts without them.
    wait = results > 0 ? ReadWait(thread, lua_gettop(thread) - results + 1) : Engine::NextFrame().condition;
    lua_pop(thread, results);
    return true;
}

// Clang 14 cannot emit coverage instrumentation for this coroutine in the fuzz build ("Cannot
// represent a difference across sections"); it needs none.
#if defined(__clang__)
#define TAMSEL_NO_COVERAGE __attribute__((no_sanitize("coverage")))
#else
#define TAMSEL_NO_COVERAGE
#endif

// Takes the reference by value, so the coroutine frame owns it across suspensions.
TAMSEL_NO_COVERAGE Engine::Routine Run(Script::ScriptRef routine) {
    for (;;) {
        // A named awaiter: GCC 12 destroys a moved-into temporary awaiter twice.
        Engine::WaitAwaiter awaiter;
        if (!Step(routine, awaiter.condition)) co_return;
        co_await awaiter;
    }
}

// Gives a function that turns a script value into a thread. An enumerator with two items yields
// Current twice; the third MoveNext returns false, Dispose runs if present, and the coroutine
// ends. The coroutine functions are kept as locals, so a script that later replaces them in the
// global table does not affect this.
constexpr const char* kAdaptor = R"lua(
local create, yield = coroutine.create, coroutine.yield
return function(value)
    local kind = type(value)
    if kind == "thread" then return value end
    if kind == "function" then return create(value) end
    if kind == "table" and value.MoveNext then
        return create(function()
            while value:MoveNext() do yield(value.Current) end
            if value.Dispose then value:Dispose() end
        end)
    end
    error("a routine is a function, a coroutine or an enumerator object, not a " .. kind)
end
)lua";

}  // namespace

void AddYieldReader(YieldReader reader) { Readers().push_back(std::move(reader)); }

Engine::Routine MakeScriptRoutine(lua_State* L, int index) {
    // Made absolute because the pushes below would shift a negative index.
    index = lua_absindex(L, index);
    lua_getfield(L, LUA_REGISTRYINDEX, "tamsel.routine");
    lua_pushvalue(L, index);
    // Not protected, so the adaptor's error for an unsuitable value reaches the calling script.
    lua_call(L, 1, 1);
    Script::ScriptRef routine(L, -1);
    lua_pop(L, 1);
    return Run(std::move(routine));
}

Engine::Routine MakeScriptRoutineProtected(lua_State* L, int index) {
    index = lua_absindex(L, index);
    lua_getfield(L, LUA_REGISTRYINDEX, "tamsel.routine");
    lua_pushvalue(L, index);
    Script::ScriptDomain* domain = Script::ScriptDomain::From(L);
    std::string error;
    if (!domain) {
        // Removes the adaptor and the argument pushed above, so the caller's stack is balanced
        // when the exception leaves.
        lua_pop(L, 2);
        throw Script::ScriptError("a routine needs a script state");
    }
    if (!domain->Call(1, 1, error)) throw Script::ScriptError(error);
    Script::ScriptRef routine(L, -1);
    lua_pop(L, 1);
    return Run(std::move(routine));
}

void RegisterRoutineAdaptor(lua_State* L) {
    if (luaL_loadbufferx(L, kAdaptor, std::char_traits<char>::length(kAdaptor), "=routine", "t") != LUA_OK)
        lua_error(L);
    lua_call(L, 0, 1);
    lua_setfield(L, LUA_REGISTRYINDEX, "tamsel.routine");

    Script::ClassBuilder<Wait>(L, "Engine.Wait");
    // The constructors become globals, so a script writes WaitForSeconds(2) without a prefix.
    lua_pushglobaltable(L);
    struct Maker {
        const char* name;
        lua_CFunction fn;
    };
    static const Maker kMakers[] = {
        {"WaitForSeconds",
         [](lua_State* S) -> int {
             return Script::Guarded(S, [&] {
                 auto w = std::make_shared<Wait>();
                 w->kind = Wait::Kind::Seconds;
                 w->seconds = Script::Lua<float>::Get(S, 1);
                 Script::PushShared(S, w);
                 return 1;
             });
         }},
        {"WaitForSecondsRealtime",
         [](lua_State* S) -> int {
             auto w = std::make_shared<Wait>();
             w->kind = Wait::Kind::Realtime;
             w->seconds = Script::Lua<float>::Get(S, 1);
             Script::PushShared(S, w);
             return 1;
         }},
        {"WaitForEndOfFrame",
         [](lua_State* S) -> int {
             // The default kind is already EndOfFrame, so no field needs setting.
             Script::PushShared(S, std::make_shared<Wait>());
             return 1;
         }},
        {"WaitUntil",
         [](lua_State* S) -> int {
             // Checked here so that a value of another type is refused at the constructor, not
             // when the condition is first polled.
             luaL_checktype(S, 1, LUA_TFUNCTION);
             auto w = std::make_shared<Wait>();
             w->kind = Wait::Kind::Until;
             w->condition = Script::ScriptRef(S, 1);
             Script::PushShared(S, w);
             return 1;
         }},
        {"WaitWhile",
         [](lua_State* S) -> int {
             luaL_checktype(S, 1, LUA_TFUNCTION);
             auto w = std::make_shared<Wait>();
             w->kind = Wait::Kind::While;
             w->condition = Script::ScriptRef(S, 1);
             Script::PushShared(S, w);
             return 1;
         }},
    };
    for (const auto& maker : kMakers) {
        lua_pushcfunction(L, maker.fn);
        lua_setfield(L, -2, maker.name);
    }
    lua_pop(L, 1);

    Script::ClassBuilder<Engine::RoutineHandle>(L, "Engine.RoutineHandle")
        .Getter("running", [](Engine::RoutineHandle& h) { return h.running(); });
}

}  // namespace Tamsel
