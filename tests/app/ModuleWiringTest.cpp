// The application's wiring on a loaded script host: the texts, the build mode, the offline
// switch, the host's scene requests and language, and AppManager's seams reach the parts the
// libraries below cannot see.
#include "bridge/CallNativeEnvChannel.h"
#include "bridge/ISceneMgr.h"
#include "bridge/NetDataUtil.h"
#include "bridge/NetMgr.h"
#include "shell/app/ModuleWiring.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/i18n/I18N.h"
#include "shell/i18n/LangFile.h"
#include "shell/scenes/SceneMgr.h"
#include "shell/startup/AppManager.h"
#include "shell/startup/AppSettings.h"
#include "shell/ui/UiServices.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

// Checks that App::InstallModuleWiring joins parts which reach each other through static hooks and
// the current ISceneMgr. A test sets a value on one side and reads it through the hook on the
// other, or sends a scene request and looks at where it arrives. The hooks are static and outlive
// a test, so TearDown empties them before the script host goes down.
class ModuleWiringTest : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
        App::InstallModuleWiring();
    }
    void TearDown() override {
        AppManager::Seams() = {};
        ISceneMgr::SetCurrent(nullptr);
        UiServices::GetStr = nullptr;
        UiServices::BuildMode = nullptr;
        NetMgr::I18NGetStr = nullptr;
        NetDataUtil::AppSettingsOfflineDebug = nullptr;
        CallNativeEnvChannel::I18NChangeLang = nullptr;
        AppSettings::OfflineDebug = false;
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
        ScriptHostFixture::TearDown();
    }
};

TEST_F(ModuleWiringTest, TextsBuildModeAndTheOfflineSwitchComeFromTheirParts) {
    I18N::InitBaseLang(LangFile::ParseBaseLang("BaseCommon_Queren=OK\n"));
    EXPECT_EQ(UiServices::Text("BaseCommon_Queren"), "OK");
    EXPECT_EQ(NetMgr::I18NGetStr("BaseCommon_Queren"), "OK");
    AppChannelConfig::BuildMode = "release";
    EXPECT_EQ(UiServices::CurrentBuildMode(), "release");
    // Stops the test when the hook is empty, because the next line calls it.
    ASSERT_TRUE(NetDataUtil::AppSettingsOfflineDebug);
    EXPECT_FALSE(NetDataUtil::AppSettingsOfflineDebug());
    // The flag changes after the wiring was installed, so the hook has to read it at each call; a
    // value captured at installation would still give false.
    AppSettings::OfflineDebug = true;
    EXPECT_TRUE(NetDataUtil::AppSettingsOfflineDebug());
}

TEST_F(ModuleWiringTest, TheHostsSceneRequestsReachTheSceneManager) {
    ASSERT_TRUE(host->LoadDebug(kFullAssembly)) << host->loadError();
    ISceneMgr* scenes = ISceneMgr::Current();
    ASSERT_NE(scenes, nullptr);
    EXPECT_TRUE(scenes->ContainScene("friend"));
    EXPECT_FALSE(scenes->ContainScene("3"));
    scenes->LoadScene("friend");
    // The request went in through the ISceneMgr pointer and is checked on the SceneMgr singleton,
    // which shows that it arrived there.
    EXPECT_EQ(SceneMgr::Instance()->curSceneName, "friend");
    scenes->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"0"})");
    ASSERT_EQ(Exec("result = Calls()"), "");
    // Searches for a part of the recorded text, so other calls before or after this pair do not
    // matter.
    EXPECT_NE(Global("result").find("EnterModule 2,ExitModule 0"), std::string::npos) << Global("result");
}

TEST_F(ModuleWiringTest, EverySeamOfTheEntryIsFilled) {
    const auto& seams = AppManager::Seams();
    EXPECT_TRUE(seams.startUpdate);
    EXPECT_TRUE(seams.subscribeUpdateOver);
    EXPECT_TRUE(seams.openAction);
    EXPECT_TRUE(seams.unityInfo);
    EXPECT_TRUE(seams.sendUnityInfo);
    EXPECT_TRUE(seams.netMgrExists);
    EXPECT_TRUE(seams.netMgrApplicationQuit);
    EXPECT_TRUE(seams.registerJsonExtends);
    EXPECT_TRUE(CallNativeEnvChannel::I18NChangeLang);
    EXPECT_FALSE(seams.netMgrExists()) << "asking makes no network manager";
    // Compares the hook's answer with a direct call, so the test holds whatever the text contains.
    EXPECT_EQ(seams.unityInfo(), AppChannelConfig::GetUnityInfo());
}

}  // namespace
}  // namespace Tamsel::Testing
