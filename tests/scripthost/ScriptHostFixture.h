// A test's own script host: a fresh engine, console capture, a content folder with the
// assembly packed by the tool's own code, published as a local catalog, and helpers to load
// and to read the scripts' globals.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/content/ResManager.h"
#include "core/events/EventCenter.h"
#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/scripthost/LitJsonExtends.h"
#include "shell/scripthost/ScriptAssembly.h"
#include "tests/support/FrameSteps.h"

namespace Tamsel::Testing {

// SetUp gives this key to the host's settings and PublishSource packs with it by default, so the
// two sides agree unless a test passes another key on purpose.
inline constexpr const char* kTestTeaKey = "TestScriptKey-0123456789abcdefgh";

// Tests publish script text with PublishSource, start it with LoadAndWait and then look inside
// with Global, Exec and the captured console lines. Loading spreads over frames, and time passes
// only when a test steps the engine, so the result of a load or a timer can be checked after an
// exact number of frames. The catalog, event centre, console and host settings are shared by the
// whole process, which is why SetUp puts each of them into a known state before it fetches the
// host.
class ScriptHostFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep tests that run in parallel processes out
        // of each other's folders.
        root_ = std::filesystem::temp_directory_path() / ("tamsel-scripthost-" + std::to_string(::getpid()) + "-" +
                                                          info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((root_ / "cache").string());
        Common::EventCenter::ResetForTesting();
        // Both console callbacks capture this, so they must not stay registered beyond the test;
        // TearDown resets the console for that reason.
        Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            lines.push_back(std::string(Engine::LogTypeName(type)) + ": " + text);
        });
        Engine::Console::Subscribe([this](const std::string& log, const std::string& stack, Engine::LogType type) {
            // The stack is joined to the message so that Logged can find traceback text as well as
            // the error itself.
            if (type == Engine::LogType::Exception) exceptions.push_back(log + "\n" + stack);
        });
        // Settings() hands out a reference to shared settings. Assigning the build's values first
        // undoes what an earlier test changed, such as limits, the assembly address or the public
        // key.
        auto& settings = ILRuntimeMgr::Settings();
        settings = ScriptHostSettings::FromBuild();
        settings.teaKey = kTestTeaKey;
        settings.publicKey.reset();
        host = ILRuntimeMgr::Instance();
    }

    void TearDown() override {
        host.reset();
        Engine::Console::Reset();
        Common::EventCenter::ResetForTesting();
        std::filesystem::remove_all(root_);
    }

    // Publishes the packed assembly (and its signature, when given) as "HotScriptDll" and
    // "HotScriptDll.sig" of a local catalog.
    void Publish(const std::vector<uint8_t>& image, const std::optional<std::string>& signature = std::nullopt) {
        // The counter gives each publication in a test its own source and output folders, src1 and
        // out1, then src2 and out2, so a second Publish does not build on the files of the first.
        const auto source = root_ / ("src" + std::to_string(++published_)) / "scripts";
        std::filesystem::create_directories(source);
        Write(source / "HotScriptDll.bytes", std::string(image.begin(), image.end()));
        // The text leaves both the labels object and the outer object open, so that the signature
        // entry can be appended; the "}}" written below closes them.
        std::string labels = R"({"labels": {"HotScriptDll.bytes": ["HotScriptDll"])";
        if (signature) {
            Write(source / "HotScriptDll.sig.bytes", *signature);
            labels += R"(, "HotScriptDll.sig.bytes": ["HotScriptDll.sig"])";
        }
        Write(source / "bundle.json", labels + "}}");
        const auto out = root_ / ("out" + std::to_string(published_));
        const auto built = Catalog::BuildContent(source.parent_path().string(), out.string());
        // A failed ASSERT leaves Publish but not the test that called it, so the test runs on
        // without the new content.
        ASSERT_TRUE(built.ok) << built.error;
        // Resetting the catalog also means setting the cache folder again, just as SetUp does
        // after its own reset.
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder((root_ / "cache").string());
        bool done = false;
        Catalog::ContentCatalog::Instance()
            .LoadContentCatalogAsync(built.catalogPath)
            ->AddCompleted([&](Catalog::AsyncOperationBase&) { done = true; });
        // The completion callback writes to a local variable, so the function has to wait here
        // until it has run.
        ASSERT_TRUE(StepUntil(engine, [&] { return done; }));
    }

    // Without a signing key no signature is passed on, and the catalog then has no
    // "HotScriptDll.sig" entry. With one, the raw signature bytes are copied into a string, since
    // Publish writes them out as a file.
    void PublishSource(const std::string& source, const std::optional<Script::Ed25519Key>& signingKey = std::nullopt,
                       const std::string& teaKey = kTestTeaKey) {
        const auto packed = PackAssembly(source, teaKey, signingKey);
        std::optional<std::string> signature;
        if (packed.signature) signature = std::string(packed.signature->begin(), packed.signature->end());
        Publish(packed.image, signature);
    }

    // Loads and steps until the host has loaded or failed.
    bool LoadAndWait() {
        // A test that loads twice relies on Load() withdrawing the earlier outcome; otherwise the
        // wait could end at once on the old one.
        host->Load();
        StepUntil(engine, [&] { return host->IsLoad() || host->loadFailed(); });
        return host->IsLoad();
    }

    void Frames(int count) {
        // A step is 1/30 s, so 3 frames are 0.1 s and 6 frames 0.2 s; the timing tests count on
        // this.
        for (int i = 0; i < count; ++i) engine.Step(1.0f / 30.0f);
    }

    // The value of a global of the loaded scripts as text (tostring), "" when there is none.
    std::string Global(const std::string& path) {
        auto domain = host->appdomain();
        if (!domain) return "";
        lua_State* L = domain->state();
        if (!domain->PushPath(path)) return "";
        // The text is copied before the pop, because Lua may collect the string once it is off the
        // stack. Two values are popped: the global itself and the string that luaL_tolstring
        // pushes on top of it.
        const std::string text = luaL_tolstring(L, -1, nullptr);
        lua_pop(L, 2);
        return text;
    }
    // Runs a chunk in the loaded scripts' state; returns its error, "" when it ran.
    std::string Exec(const std::string& code) {
        auto domain = host->appdomain();
        std::string error;
        if (!domain) return "no state";
        // The chunk shares the globals of the loaded scripts, but its locals end with it. Tests
        // therefore store what they want to read in a global such as result and fetch it with
        // Global.
        return domain->LoadAssembly(code, "test", error) ? "" : error;
    }

    bool Logged(const std::string& part) const {
        for (const auto& line : lines) {
            if (line.find(part) != std::string::npos) return true;
        }
        for (const auto& line : exceptions) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    int CountLogged(const std::string& part) const {
        int count = 0;
        // Unlike Logged, this counts exceptions alone. The comparison adds 0 or 1, so an entry
        // that holds the text twice still counts once.
        for (const auto& line : exceptions) count += line.find(part) != std::string::npos;
        return count;
    }

    static void Write(const std::filesystem::path& file, const std::string& bytes) {
        // Binary mode keeps packed bytes unchanged. The stream is a temporary that closes at the
        // end of the statement, so the file is complete before the content build reads it.
        std::ofstream(file, std::ios::binary) << bytes;
    }

    // Declared first and so destroyed last, after the host pointer and the captured lines.
    Engine::Engine engine;
    std::shared_ptr<ILRuntimeMgr> host;
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
    std::filesystem::path root_;
    int published_ = 0;
};

// An assembly whose entry points record their calls in the global list `calls`.
inline const char* kFullAssembly = R"lua(
calls = {}
local function note(text) calls[#calls + 1] = text end
Tamsel.HotScripts = {}
local HotScript = Tamsel.Class("Tamsel.HotScripts.HotScript")
function HotScript.Init() note("Init") end
function HotScript.Update() note("Update") end
function HotScript.EnterModule(id) note("EnterModule " .. id) end
function HotScript.ExitModule(id) note("ExitModule " .. id) end
function HotScript.EnableModule(id) note("EnableModule " .. id) end
function HotScript.DisableModule(id) note("DisableModule " .. id) end
function HotScript.Destroy() note("Destroy") end
local Main = Tamsel.Class("Tamsel.HotScripts.Main")
function Main.Init()
    note("Main.Init")
    Tamsel.ILRuntimeMgr.Instance.IsHotScriptResourceInit = true
end
function Calls() return table.concat(calls, ",") end
)lua";

}  // namespace Tamsel::Testing
