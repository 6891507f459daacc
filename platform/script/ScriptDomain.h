// One script state: a sandboxed Lua 5.4 interpreter that holds a loaded script assembly.
//
// The assembly is a Lua chunk (source text only; binary chunks are refused) whose classes are
// tables reached from the globals by their full names ("Tamsel.HotScripts.HotScript"). The
// state offers the base library without dofile and loadfile (load takes text only), string,
// table, math, utf8, coroutine and, of os, time, clock and date; no io, package or debug, and
// setmetatable refuses finalizers (__gc), which Lua would run outside the budget.
//
// Every call into the state goes through Call or Resume, which count instructions against the
// call's budget and turn errors into a message with the script's traceback. The state's
// allocator refuses memory past the cap. Close() ends the state: references made from it turn
// inert, and nothing calls into it again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/script/ScriptLimits.h"

struct lua_State;
struct lua_Debug;

namespace Tamsel::Script {

class ScriptDomain : public std::enable_shared_from_this<ScriptDomain> {
public:
    using PrintHandler = std::function<void(const std::string& text)>;

    static std::shared_ptr<ScriptDomain> Create(const ScriptLimits& limits = {});
    ~ScriptDomain();
    ScriptDomain(const ScriptDomain&) = delete;
    ScriptDomain& operator=(const ScriptDomain&) = delete;

    // The domain that owns a state (or one of its threads); null when none or closed.
    static ScriptDomain* From(lua_State* L);

    lua_State* state() const { return L_; }
    bool closed() const { return L_ == nullptr; }
    const ScriptLimits& limits() const { return limits_; }
    size_t memoryInUse() const { return used_; }

    // Where the scripts' print goes (default: the engine console).
    void SetPrintHandler(PrintHandler handler) { print_ = std::move(handler); }

    // Compiles the text and runs its main chunk (which defines the classes). False with the
    // error text (and traceback) when it does not compile or its main chunk fails.
    bool LoadAssembly(std::string_view text, const std::string& chunkName, std::string& error);

    // Compiles the text and pushes its main chunk as a function (run it with Call). False with
    // the error text, nothing pushed, when it does not compile.
    bool Compile(std::string_view text, const std::string& chunkName, std::string& error);

    // Pushes the value at a dotted path of globals ("A.B.C"); pushes nothing and returns false
    // when a step is missing or not a table.
    bool PushPath(std::string_view fullName) const;

    // Calls the function below `nargs` arguments on the stack in protected mode, within the
    // instruction budget; leaves `nresults` results. False with the error text (message and
    // traceback) and nothing left on the stack when it fails.
    bool Call(int nargs, int nresults, std::string& error);

    // Resumes a coroutine thread with `nargs` arguments on its stack, within the budget.
    // Returns LUA_OK (finished), LUA_YIELD (its yielded values are on its stack, `nresults`
    // of them) or an error status with the error text.
    int Resume(lua_State* thread, int nargs, int& nresults, std::string& error);

    // Ends the state now (never during a call into it). Scripts cannot set finalizers, so
    // closing runs no script code.
    void Close();

    // Internal: budget bookkeeping of the instruction hook and the nested calls.
    struct CallScope {
        explicit CallScope(ScriptDomain& domain);
        ~CallScope();
        ScriptDomain& domain;
    };

private:
    explicit ScriptDomain(const ScriptLimits& limits);
    static void* Allocate(void* ud, void* ptr, size_t osize, size_t nsize);
    static void CountHook(lua_State* L, lua_Debug* ar);
    static int Print(lua_State* L);
    void OpenSandbox();

    lua_State* L_ = nullptr;
    ScriptLimits limits_;
    size_t used_ = 0;
    int depth_ = 0;
    uint64_t executed_ = 0;
    bool exhausted_ = false;
    PrintHandler print_;
};

// The budget error's text: "script stopped: more than N instructions in one call".
std::string BudgetErrorText(uint64_t limit);

}  // namespace Tamsel::Script
