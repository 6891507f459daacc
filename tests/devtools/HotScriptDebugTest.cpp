// The development launcher against a real local script image: the switches and the language
// table at creation (with the line rules' edge cases), the local load without Main.Init, the
// module entered once the catalog has initialised and the scripts are loaded, the launcher's
// own module list; and FashionTest as the scripts use it.
#include "core/timer/ModuleContext.h"
#include "platform/script/Callbacks.h"
#include "shell/devtools/FashionTest.h"
#include "shell/devtools/HotScriptDebug.h"
#include "shell/i18n/I18N.h"
#include "shell/startup/AppSettings.h"
#include "shell/ui/UiServices.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

using HotScripts::HotScriptDebug;
using HotScripts::ModuleTypeDebug;

constexpr const char* kImage = R"lua(
calls = {}
local function note(text) calls[#calls + 1] = text end
local HotScript = Tamsel.Class("Tamsel.HotScripts.HotScript")
function HotScript.Init() note("Init offline=" .. tostring(Tamsel.AppSettings.OfflineDebug)) end
function HotScript.EnterModule(id) note("EnterModule " .. id .. " " .. Tamsel.I18N.GetStr("a")) end
local Main = Tamsel.Class("Tamsel.HotScripts.Main")
function Main.Init() note("Main.Init") end
function Calls() return table.concat(calls, ",") end
)lua";

// A sub-module of the launcher's list that counts its steps.
struct Counter : Common::ISubLogicModule {
    int updates = 0, destroys = 0;
    void Init() override {}
    void Update() override { ++updates; }
    void Destroy() override { ++destroys; }
};

class HotScriptDebugTest : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        I18N::ResetForTesting();
        const auto image = root_ / "HotScript.lua";
        Write(image, kImage);
        ILRuntimeMgr::Settings().debugImagePath = image.string();
    }
    void TearDown() override {
        AppSettings::UseILRuntime = true;
        AppSettings::OfflineDebug = false;
        UiServices::GetStr = nullptr;
        UiServices::BuildMode = nullptr;
        Common::ModuleContext::currentModule.reset();
        I18N::ResetForTesting();
        ScriptHostFixture::TearDown();
    }

    // A launcher as a development scene holds it: the fields set before it is created.
    std::shared_ptr<HotScriptDebug> Launch(ModuleTypeDebug module, bool offline, const char* langText) {
        auto object = Engine::GameObject::Create("HotScriptDebug");
        object->SetActive(false);
        auto launcher = object->AddComponent<HotScriptDebug>();
        launcher->moduleType = module;
        launcher->isOffline = offline;
        if (langText) {
            std::string error;
            launcher->lang_CN = Catalog::TextAsset::FromBytes("lang_CN", langText, error);
        }
        object->SetActive(true);
        return launcher;
    }
    std::string Calls() {
        EXPECT_EQ(Exec("result = Calls()"), "");
        return Global("result");
    }
    int CountLines(const std::string& part) const {
        int count = 0;
        for (const auto& line : lines) count += line.find(part) != std::string::npos;
        return count;
    }
};

TEST_F(HotScriptDebugTest, LaunchesOneModule) {
    auto launcher = Launch(ModuleTypeDebug::RoleFashion, true, " a=1\nb = x=y \nc\na=2\n a = 3\nd=line1\\nline2\n=z\n");
    // At creation: the switches, the table, the local load (no Main.Init), no module list yet.
    EXPECT_FALSE(AppSettings::UseILRuntime);
    EXPECT_TRUE(AppSettings::OfflineDebug);
    EXPECT_EQ(I18N::GetStr("a"), "1");
    EXPECT_EQ(I18N::GetStr("b"), "x=y");
    EXPECT_EQ(I18N::GetStr("c"), "c");
    EXPECT_EQ(I18N::GetStr("d"), "line1\nline2");
    EXPECT_TRUE(I18N::HasKey("d"));
    EXPECT_EQ(CountLines("error: 已经包含相同的key:a"), 2);
    EXPECT_TRUE(host->IsLoad());
    EXPECT_EQ(Calls(), "Init offline=true");
    EXPECT_EQ(launcher->gameModule, nullptr);
    ASSERT_TRUE(UiServices::GetStr);
    EXPECT_EQ(UiServices::GetStr("a"), "1");

    // First run: the catalog's initialisation, then the list and the module.
    ASSERT_TRUE(StepUntil(engine, [&] { return Calls().find("EnterModule") != std::string::npos; }));
    EXPECT_EQ(Calls(), "Init offline=true,EnterModule 1 1");
    ASSERT_NE(launcher->gameModule, nullptr);
    EXPECT_EQ(Common::ModuleContext::currentModule, launcher->gameModule);
    auto counter = std::make_shared<Counter>();
    launcher->gameModule->mgrList.push_back(counter);
    Frames(3);
    EXPECT_EQ(counter->updates, 3);
    EXPECT_EQ(Calls(), "Init offline=true,EnterModule 1 1");  // entered once, never left

    Engine::Engine::Current().Destroy(launcher->gameObject());
    Frames(1);
    EXPECT_EQ(counter->destroys, 1);
}

TEST_F(HotScriptDebugTest, OnlineSceneAndMissingTable) {
    struct Case {
        bool offline;
        const char* lang;
        int missingLines;
    };
    for (const Case& c : {Case{false, "a=x", 0}, Case{true, nullptr, 1}}) {
        lines.clear();
        auto launcher = Launch(ModuleTypeDebug::FashionCreator, c.offline, c.lang);
        EXPECT_EQ(AppSettings::OfflineDebug, c.offline);
        EXPECT_EQ(CountLines("lang_CN is not set"), c.missingLines);
        EXPECT_EQ(I18N::GetStr("a"), c.lang ? "x" : "a");
        ASSERT_TRUE(StepUntil(engine, [&] { return Calls().find("EnterModule 7") != std::string::npos; }));
        Engine::Engine::Current().Destroy(launcher->gameObject());
        Frames(1);
    }
}

TEST_F(HotScriptDebugTest, FashionTestForTheScripts) {
    auto launcher = Launch(ModuleTypeDebug::UserCenter, true, "a=1");
    ASSERT_EQ(Exec(R"(
        fashionObject = Engine.GameObject.New("Fashion")
        local test = fashionObject:AddComponent(Tamsel.HotScripts.FashionTest)
        test:Init()
        test.captureCallback = function() captured = (captured or 0) + 1 end
        sameObject = fashionObject:GetComponent(Tamsel.HotScripts.FashionTest) == test
        readBack = type(test.captureCallback)
    )"),
              "");
    EXPECT_EQ(Global("sameObject"), "true");
    EXPECT_EQ(Global("readBack"), "userdata");
    lua_State* L = host->appdomain()->state();
    lua_getglobal(L, "fashionObject");
    auto object = Script::Lua<std::shared_ptr<Engine::GameObject>>::Get(L, -1);
    lua_pop(L, 1);
    auto test = object->GetComponent<HotScripts::FashionTest>();
    ASSERT_NE(test, nullptr);
    ASSERT_TRUE(test->captureCallback);
    test->captureCallback();
    EXPECT_EQ(Global("captured"), "1");
    EXPECT_FALSE(test->showBodyCallback);

    // A second load takes the old state's callback back.
    ASSERT_TRUE(host->LoadDebug(kImage));
    EXPECT_FALSE(test->captureCallback);
    (void)launcher;
}

}  // namespace
}  // namespace Tamsel::Testing
