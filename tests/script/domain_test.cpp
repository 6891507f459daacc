// The sandboxed state: what the scripts can reach, the budget and the memory cap, errors with
// their traceback, entry lookup by path.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "platform/script/ScriptDomain.h"
#include "tests/script/ScriptTestSupport.h"

namespace Tamsel::Script {
namespace {

using Testing::RunChunk;

// Runs chunks in fresh script domains and checks the limits around them: what a script can reach,
// how long and how large it may grow, and what happens once the domain is closed. A broken limit
// comes back as an error text, which the tests search for a phrase. Several of them then run a
// harmless chunk in the same domain, because one failed call must not spoil the state for later
// ones.
TEST(ScriptDomain, SandboxOffersTheGameLibrariesOnly) {
    auto domain = ScriptDomain::Create();
    ASSERT_TRUE(domain);
    // Reading an undefined global or field gives nil without an error, so a removed function can
    // be tested by comparison. load stays available for source text.
    EXPECT_EQ(RunChunk(*domain, R"L(
        assert(string.format("%d", 3) == "3" and table.concat({1, 2}, ",") == "1,2")
        assert(math.floor(2.5) == 2 and utf8.char(72) == "H" and coroutine.wrap(function() return 1 end)() == 1)
        assert(type(os.time()) == "number" and type(os.clock()) == "number" and type(os.date("%Y")) == "string")
        assert(io == nil and package == nil and debug == nil and require == nil)
        assert(dofile == nil and loadfile == nil and string.dump == nil)
        assert(os.execute == nil and os.remove == nil and os.getenv == nil and os.exit == nil)
        assert(load("return 1 + 1")() == 2)
    )L"),
              "");
}

// Lua does not verify precompiled code, and a malformed chunk can crash the interpreter, so the
// signature (escape, then "Lua") must be refused on both ways in. The explicit length 6 keeps the
// zero byte, at which a plain C string would end.
TEST(ScriptDomain, RefusesBinaryChunksEverywhere) {
    auto domain = ScriptDomain::Create();
    // A binary chunk as the assembly, and through load().
    const std::string binary = std::string("\x1bLua\x54\x00", 6) + "garbage";
    std::string error;
    EXPECT_FALSE(domain->LoadAssembly(binary, "HotScriptDll", error));
    EXPECT_NE(error.find("binary"), std::string::npos) << error;
    // Mode "b" asks for a binary chunk outright and is still refused. load reports this by
    // returning nil and a message, so the chunk itself does not fail.
    EXPECT_EQ(RunChunk(*domain, R"L(
        local f, err = load("\27Lua\84\0", "x", "b")
        assert(f == nil and err:find("binary"), err)
    )L"),
              "");
}

TEST(ScriptDomain, ErrorsCarryTheTraceback) {
    auto domain = ScriptDomain::Create();
    const std::string error = RunChunk(*domain, R"L(
        local function inner() error("boom") end
        local function outer() inner() end
        outer()
    )L");
    EXPECT_NE(error.find("boom"), std::string::npos) << error;
    EXPECT_NE(error.find("stack traceback"), std::string::npos) << error;
    // The message holds just boom and its position. The name inner can come only from a traceback
    // taken while the failing calls were still on the stack.
    EXPECT_NE(error.find("inner"), std::string::npos) << error;
    // The state is still usable after an error.
    EXPECT_EQ(RunChunk(*domain, "x = 1"), "");
}

TEST(ScriptDomain, BudgetStopsRunawayLoopsEvenWhenTheScriptCatches) {
    ScriptLimits limits;
    limits.instructionsPerCall = 200'000;
    auto domain = ScriptDomain::Create(limits);
    // An ordinary error would be swallowed by pcall and the outer loop would go on, so the budget
    // has to end the call regardless. Coroutines must count against it too. In the last case
    // __index calls itself until the stack runs out, and pcall catches that error as well.
    const char* cases[] = {
        "while true do end",
        "while true do pcall(function() while true do end end) end",
        "local co = coroutine.wrap(function() while true do end end) co()",
        "while true do pcall(coroutine.wrap(function() while true do end end)) end",
        "local t = setmetatable({}, {__index = function(t, k) return t[k] end}) while true do pcall(function() return "
        "t.x end) end",
    };
    for (const char* code : cases) {
        const std::string error = RunChunk(*domain, code);
        EXPECT_NE(error.find("instructions in one call"), std::string::npos) << code << " -> " << error;
    }
    // Each call gets the whole budget again.
    EXPECT_EQ(RunChunk(*domain, "for i = 1, 10000 do end"), "");
}

TEST(ScriptDomain, MemoryCapStopsEndlessAllocation) {
    ScriptLimits limits;
    // This is 8,388,608 bytes. Many small tables reach it slowly, a doubling string by its 23rd
    // step, and the 2^30 characters of string.rep ask for too much in one go.
    limits.memoryBytes = 8u << 20;
    auto domain = ScriptDomain::Create(limits);
    for (const char* code : {"local t = {} while true do t[#t + 1] = {} end",
                             "local s = 'x' while true do s = s .. s end", "local s = string.rep('x', 1 << 30)"}) {
        const std::string error = RunChunk(*domain, code);
        EXPECT_NE(error.find("memory"), std::string::npos) << code << " -> " << error;
    }
    EXPECT_LE(domain->memoryInUse(), limits.memoryBytes);
    EXPECT_EQ(RunChunk(*domain, "local t = {} for i = 1, 1000 do t[i] = i end"), "");
}

TEST(ScriptDomain, EmptyRepetitionDoesNotSpinInC) {
    ScriptLimits limits;
    limits.instructionsPerCall = 100'000;
    auto domain = ScriptDomain::Create(limits);
    // The budget advances only while Lua instructions run. Repeating an empty string 2^50 times
    // inside one C function would never be interrupted, so the result has to come without looping.
    // The second call shows that normal repetition with a separator still works.
    EXPECT_EQ(RunChunk(*domain, "assert(string.rep('', 1 << 50) == '' and ('ab'):rep(2, '-') == 'ab-ab')"), "");
}

TEST(ScriptDomain, PushPathFindsNestedTablesWithoutRunningScriptCode) {
    auto domain = ScriptDomain::Create();
    ASSERT_EQ(RunChunk(*domain, R"L(
        Tamsel = {HotScripts = {HotScript = {Init = function() end}}}
        Trap = setmetatable({}, {__index = function() error("ran") end})
    )L"),
              "");
    lua_State* L = domain->state();
    // On success PushPath leaves one value on the stack, on failure nothing. The height is kept so
    // both can be checked and the stack restored.
    const int top = lua_gettop(L);
    EXPECT_TRUE(domain->PushPath("Tamsel.HotScripts.HotScript.Init"));
    EXPECT_TRUE(lua_isfunction(L, -1));
    lua_settop(L, top);
    // In order: an absent key, an empty name between two dots, an empty path, a table whose
    // __index would raise "ran", and a step into a function. Each must answer false and raise
    // nothing, so the lookup may not trigger metamethods.
    for (const char* missing :
         {"Tamsel.HotScripts.Main", "Tamsel..X", "", "Trap.X", "Tamsel.HotScripts.HotScript.Init.X"}) {
        EXPECT_FALSE(domain->PushPath(missing)) << missing;
        EXPECT_EQ(lua_gettop(L), top) << missing;
    }
}

TEST(ScriptDomain, ScriptsCannotSetFinalizers) {
    // Lua runs finalizers with hooks off, so one that loops would hang every collection.
    auto domain = ScriptDomain::Create();
    EXPECT_NE(
        RunChunk(*domain, "keep = setmetatable({}, {__gc = function() while true do end end})").find("finalizers"),
        std::string::npos);
    // Lua marks an object for finalization only if __gc is already present when setmetatable is
    // called. Adding it afterwards has no effect, so this chunk may pass.
    EXPECT_EQ(RunChunk(*domain, "local mt = {} keep = setmetatable({}, mt) mt.__gc = function() while true do end end"),
              "");
    // Drops the last reference and forces a collection; if the late finalizer did run, the test
    // would hang here.
    EXPECT_EQ(RunChunk(*domain, "keep = nil collectgarbage()"), "");
    domain->Close();
    EXPECT_TRUE(domain->closed());
    std::string error;
    EXPECT_FALSE(domain->LoadAssembly("x = 1", "late", error));
}

}  // namespace
}  // namespace Tamsel::Script
