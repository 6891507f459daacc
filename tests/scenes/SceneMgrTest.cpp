// SceneMgr on a loaded script host: the module calls the scripts receive for host scene names
// and user-centre requests, and what the scripts reach of it.
#include <stdexcept>

#include "bridge/UserNetData.h"
#include "shell/scenes/SceneMgr.h"
#include "shell/scenes/SceneMgrBindings.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

// Feeds scene names and user-centre JSON to the scene manager and checks what comes out: module
// calls arriving in the script state, and the static user-centre fields that a request fills.
// SetUp loads a script assembly whose Calls() returns a growing, comma-separated log, and
// ModuleCalls() cuts that down to the part added since the last look. A test therefore has to read
// or drop the calls of one action before it can check the next. The last test goes the other way
// and lets a script use the manager.
class SceneMgrTest : public ScriptHostFixture {
protected:
    void SetUp() override {
        ScriptHostFixture::SetUp();
        RegisterSceneMgrBindings();
        // A failed load leaves SetUp at this line and googletest then skips the test body, so no
        // test runs with scenes still null.
        ASSERT_TRUE(host->LoadDebug(kFullAssembly)) << host->loadError();
        scenes = SceneMgr::Instance();
        // These fields are static and outlive the fixture, so a uid or colour set by one test
        // would otherwise still be there in the next.
        UserNetData::userCenterUid = 0;
        UserNetData::userCenterMode = 0;
        UserNetData::userCenterBgColor = {};
    }

    // The module calls the scripts received since the last look.
    std::string ModuleCalls() {
        EXPECT_EQ(Exec("result = Calls()"), "");
        std::string all = Global("result");
        std::string calls;
        // An empty log gives no rounds at all. The last entry has no comma after it, so end
        // becomes the log's size and at moves past it, which ends the loop.
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find(',', at);
            if (end == std::string::npos) end = all.size();
            const std::string call = all.substr(at, end - at);
            if (call.find("Module") != std::string::npos) calls += (calls.empty() ? "" : ",") + call;
            at = end + 1;
        }
        // The earlier log is a prefix of the new one, so cutting by length is enough. With seen_
        // "EnterModule 2" (13 characters) and a log of "EnterModule 2,ExitModule 2", fresh is
        // ",ExitModule 2" and loses its comma below. The min keeps substr from throwing if the log
        // ever got shorter.
        const std::string fresh = calls.substr(std::min(seen_.size(), calls.size()));
        seen_ = calls;
        return fresh.starts_with(",") ? fresh.substr(1) : fresh;
    }

    std::shared_ptr<SceneMgr> scenes;

private:
    std::string seen_;
};

TEST_F(SceneMgrTest, SceneSequencesReachTheScriptsAsModuleCalls) {
    struct Step {
        const char* scene;
        const char* calls;    // what the scripts receive for it
        const char* current;  // curSceneName after it
    };
    // The rows share one manager and build on each other: "role" expects ExitModule 2 only because
    // the row before entered "friend". Moving or adding a row changes what the following one must
    // expect.
    const std::vector<Step> steps = {
        {"3", "", ""},                                   // an unknown name with no module entered
        {"friend", "EnterModule 2", "friend"},           // enter
        {"role", "ExitModule 2,EnterModule 1", "role"},  // switch
        {"role", "ExitModule 1,EnterModule 1", "role"},  // the same scene again leaves and re-enters
        {"Role", "ExitModule 1", ""},                    // names compare exactly: only leaves
        {"ugc", "EnterModule 7", "ugc"},
        {"", "ExitModule 7", ""},
    };
    for (const auto& step : steps) {
        scenes->LoadScene(step.scene);
        EXPECT_EQ(ModuleCalls(), step.calls) << "LoadScene(\"" << step.scene << "\")";
        EXPECT_EQ(scenes->curSceneName, step.current) << "LoadScene(\"" << step.scene << "\")";
    }
    EXPECT_TRUE(SceneMgr::ContainScene("homepage"));
    EXPECT_FALSE(SceneMgr::ContainScene("HomePage"));
    EXPECT_EQ(SceneMgr::sceneDict().size(), 7u);
}

TEST_F(SceneMgrTest, TheUserCentreIsEnteredAndLeftBesideTheCurrentScene) {
    scenes->LoadScene("friend");
    // Drops the EnterModule 2 of the scene, so that the next look shows the user centre's call
    // alone.
    ModuleCalls();
    // The uid is 2^53 + 1, the first whole number a double cannot hold; read through a double it
    // would come out as 9007199254740992. In the colour, the green part 80 is hexadecimal for 128,
    // hence 128/255 below.
    scenes->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"1","kShowRoleInfoConfigsKey_Uid":"9007199254740993",)"
                         R"("kShowRoleInfoConfigsKey_Type":"2","kShowRoleInfoConfigsKey_BgColor":"#FF8000"})");
    EXPECT_EQ(ModuleCalls(), "EnterModule 0");
    EXPECT_EQ(UserNetData::userCenterUid, 9007199254740993);
    EXPECT_EQ(UserNetData::userCenterMode, 2);
    EXPECT_FLOAT_EQ(UserNetData::userCenterBgColor.r, 1.0f);
    EXPECT_NEAR(UserNetData::userCenterBgColor.g, 128.0f / 255.0f, 1e-6);
    EXPECT_EQ(scenes->curSceneName, "friend") << "the user centre does not change the scene";

    // A colour that does not parse keeps the previous one and is logged.
    scenes->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"1","kShowRoleInfoConfigsKey_Uid":"5",)"
                         R"("kShowRoleInfoConfigsKey_Type":"1","kShowRoleInfoConfigsKey_BgColor":"orange-ish"})");
    EXPECT_EQ(ModuleCalls(), "EnterModule 0");
    EXPECT_FLOAT_EQ(UserNetData::userCenterBgColor.r, 1.0f);
    EXPECT_TRUE(Logged("ERROR::SceneMgr::LoadRoleInfo parse html color error!"));

    // A request to leave needs only the Show key; uid, type and colour may be absent.
    scenes->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"0"})");
    EXPECT_EQ(ModuleCalls(), "ExitModule 0");
    scenes->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"0"})");
    EXPECT_EQ(ModuleCalls(), "ExitModule 0") << "leaving is sent even when the centre is not entered";
    EXPECT_EQ(scenes->curSceneName, "friend");
}

TEST_F(SceneMgrTest, ABadUserCentreRequestRaisesAndEntersNothing) {
    struct Bad {
        const char* config;
        bool outOfRange;  // a missing key; otherwise a value that is not an integer text
        int64_t uidAfter;
    };
    // Show is read first, then Uid, then Type: without Show the uid 5 is never stored, while
    // without Type the 77 already is. The whole text must be a number, so "12ab" is refused and
    // not read as 12. A value too large for an int counts as a bad number here, not as
    // out_of_range.
    const std::vector<Bad> cases = {
        {R"({"kShowRoleInfoConfigsKey_Uid":"5"})", true, 0},
        {R"({"kShowRoleInfoConfigsKey_Show":"1","kShowRoleInfoConfigsKey_Type":"1"})", true, 0},
        {R"({"kShowRoleInfoConfigsKey_Show":"1","kShowRoleInfoConfigsKey_Uid":"77"})", true, 77},
        {R"({"kShowRoleInfoConfigsKey_Show":"yes"})", false, 0},
        {R"({"kShowRoleInfoConfigsKey_Show":"1","kShowRoleInfoConfigsKey_Uid":"12ab",)"
         R"("kShowRoleInfoConfigsKey_Type":"1"})",
         false, 0},
        {R"({"kShowRoleInfoConfigsKey_Show":"99999999999"})", false, 0},
    };
    for (const auto& bad : cases) {
        UserNetData::userCenterUid = 0;
        if (bad.outOfRange) {
            EXPECT_THROW(scenes->LoadRoleInfo(bad.config), std::out_of_range) << bad.config;
        } else {
            EXPECT_THROW(scenes->LoadRoleInfo(bad.config), std::invalid_argument) << bad.config;
        }
        // The module is entered only after every needed key has been read, so even the case that
        // stores 77 sends no call.
        EXPECT_EQ(ModuleCalls(), "") << bad.config;
        EXPECT_EQ(UserNetData::userCenterUid, bad.uidAfter) << "a uid read before the failure stays: " << bad.config;
    }
}

TEST_F(SceneMgrTest, UnloadingWithoutAnAudioSceneAnswersTrueAtOnce) {
    int calls = 0;
    bool answer = false;
    // The callback has to run before the function returns, exactly once, and the null result means
    // there is nothing to wait for.
    EXPECT_EQ(scenes->UnLoadAudioScene("Audio",
                                       [&](bool ok) {
                                           ++calls;
                                           answer = ok;
                                       }),
              nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(answer);
    EXPECT_EQ(scenes->UnLoadAudioScene("Audio", nullptr), nullptr) << "no callback is fine";
}

TEST_F(SceneMgrTest, TheScriptsReachTheManager) {
    scenes->LoadScene("homepage");
    // The script reads answered right after the call. Were the callback delayed, tostring(nil)
    // would make the result "homepage/nil".
    ASSERT_EQ(Exec(R"(
        local m = Tamsel.SceneMgr.Instance
        result = m.curSceneName
        local answered
        m:UnLoadAudioScene("Audio", function(ok) answered = ok end)
        result = result .. "/" .. tostring(answered)
    )"),
              "");
    EXPECT_EQ(Global("result"), "homepage/true");
}

}  // namespace
}  // namespace Tamsel::Testing
