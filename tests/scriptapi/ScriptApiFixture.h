// A script host with the shell's host API registered, and a table runner: each case is a Lua
// expression and the text tostring gives of its value, or "error: " and a part of the error.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/script/Callbacks.h"
#include "shell/scriptapi/ScriptApi.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {

struct LuaCase {
    std::string expression;
    std::string expected;
};

class ScriptApiFixture : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        ScriptApi::Register();
    }

    void Debug(const std::string& source) { ASSERT_TRUE(host->LoadDebug(source)) << host->loadError(); }

    // tostring of the expression's value, or "error: " + the error.
    std::string Eval(const std::string& expression) {
        const std::string error = Exec("__result = tostring((" + expression + "))");
        return error.empty() ? Global("__result") : "error: " + error;
    }

    void ExpectAll(const std::vector<LuaCase>& cases) {
        for (const auto& c : cases) {
            const std::string got = Eval(c.expression);
            if (c.expected.rfind("error: ", 0) == 0) {
                EXPECT_NE(got.find(c.expected.substr(7)), std::string::npos) << c.expression << " gave " << got;
            } else {
                EXPECT_EQ(got, c.expected) << c.expression;
            }
        }
    }

    // Builds files ("bundle/address" -> bytes) into a local catalog and registers it.
    void PublishContent(const std::map<std::string, std::string>& files) {
        const auto source = root_ / ("content" + std::to_string(++content_));
        for (const auto& [relative, bytes] : files) {
            std::filesystem::create_directories((source / relative).parent_path());
            Write(source / relative, bytes);
        }
        const auto built =
            Catalog::BuildContent(source.string(), (root_ / ("built" + std::to_string(content_))).string());
        ASSERT_TRUE(built.ok) << built.error;
        bool done = false;
        Catalog::ContentCatalog::Instance()
            .LoadContentCatalogAsync(built.catalogPath)
            ->AddCompleted([&](Catalog::AsyncOperationBase&) { done = true; });
        ASSERT_TRUE(StepUntil(engine, [&] { return done; }));
    }

    int content_ = 0;
};

}  // namespace Tamsel::Testing
