// A script host test that runs tables of script calls: each case is the text of a call and
// what tostring gives of its value, or "error: part" for an error holding the part.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/script/Binding.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {

class ScriptCheckFixture : public ScriptHostFixture {
protected:
    // Loads the table runner; call once the state stands.
    void LoadChecks() { ASSERT_TRUE(host->LoadDebug(kHelpers)) << host->loadError(); }

    template <class T>
    void SetGlobal(const char* name, const std::shared_ptr<T>& object) {
        lua_State* L = host->appdomain()->state();
        Script::PushShared(L, object);
        lua_setglobal(L, name);
    }

    // Empty when every case matched; else one line per case that did not.
    std::string Run(const std::string& cases) {
        const std::string error = Exec("__failures = Check(" + cases + ")");
        return error.empty() ? Global("__failures") : "error: " + error;
    }

private:
    static constexpr const char* kHelpers = R"lua(
function Check(cases)
    local failures = {}
    for _, case in ipairs(cases) do
        local ok, value = pcall(load("return " .. case[1]))
        local got = ok and tostring(value) or ("error: " .. tostring(value))
        local want = case[2]
        local matched
        if want:sub(1, 7) == "error: " then
            matched = not ok and got:find(want:sub(8), 1, true) ~= nil
        else
            matched = got == want
        end
        if not matched then failures[#failures + 1] = case[1] .. " gave " .. got end
    end
    return table.concat(failures, "\n")
end
)lua";
};

}  // namespace Tamsel::Testing
