// The application manager and the build switches as the scripts reach them: the six
// delegates read, replaced, added to and removed from, the GPU flush, and a second load
// taking the scripts' handlers back out while the module's own stay.
#include "shell/startup/AppManager.h"
#include "shell/startup/AppSettings.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

class AppManagerBindingTest : public ScriptApiFixture {
protected:
    void SetUp() override {
        ScriptApiFixture::SetUp();
        app = AppManager::Instance();
        app->OnUpdate.Add(Common::Action([this] { ++moduleTicks; }, this, "module tick"));
        GraphicsQueueStub::flushCount = 0;
    }
    void TearDown() override {
        AppSettings::UseILRuntime = true;
        AppSettings::OfflineDebug = false;
        app.reset();
        ScriptApiFixture::TearDown();
    }

    std::shared_ptr<AppManager> app;
    int moduleTicks = 0;
};

TEST_F(AppManagerBindingTest, DelegatesAndSwitches) {
    Debug(R"(
        A = Tamsel.AppManager
        app = A.Instance
        ticks, late, paused, quits = 0, 0, {}, 0
        function tick() ticks = ticks + 1 end
        app.OnUpdate:Add(tick)
        app.OnLateUpdate = function() late = late + 1 end
        app.OnAppPause:Add(function(p) paused[#paused + 1] = tostring(p) end)
        app.OnAppQuit = function() quits = quits + 1 end
    )");
    Frames(3);
    EXPECT_EQ(moduleTicks, 3);
    app->OnAppPause.Invoke(true);
    app->OnAppQuit.Invoke();
    ExpectAll({
        {"A.Exist", "true"},
        {"ticks", "3"},
        {"late", "3"},
        {"table.concat(paused, ',')", "true"},
        {"quits", "1"},
        {"app.OnUpdate.Count", "2"},
        {"(function() app.OnUpdate:Add(tick) app.OnUpdate:Add(tick) return app.OnUpdate.Count end)()", "4"},
        {"(function() app.OnUpdate:Remove(tick) return app.OnUpdate.Count end)()", "3"},
        {"(function() app.OnAppPause:Invoke(false) return table.concat(paused, ',') end)()", "true,false"},
        {"(function() app.OnAppFocus = nil return app.OnAppFocus.Count end)()", "0"},
        {"app.OnFixedUpdate.Count", "0"},
        {"(function() app.OnAppPause:Add(Tamsel.Delegate('Action<Int32>', print)) app.OnAppPause:Invoke(true) end)()",
         "error: Unable to cast a callback of Action<Int32>"},
        {"(function() app.OnUpdate = 5 end)()", "error: a function"},
        {"Tamsel.AppSettings.UseILRuntime", "true"},
        {"Tamsel.AppSettings.UseBundleDll", "true"},
        {"Tamsel.AppSettings.UNITY_EDITOR", "false"},
        {"(function() Tamsel.AppSettings.OfflineDebug = true return Tamsel.AppSettings.OfflineDebug end)()", "true"},
        {"(function() Tamsel.AppSettings.UseILRuntime = false end)()", "nil"},
        {"(function() Tamsel.AppSettings.UseBundleDll = false end)()", "error: no writable static member"},
    });
    EXPECT_TRUE(AppSettings::OfflineDebug);
    EXPECT_FALSE(AppSettings::UseILRuntime);
    EXPECT_TRUE(AppSettings::UseBundleDll);

    // The flush the scripts start: every max(n, 10) frames.
    ASSERT_EQ(Exec("app:StartFix_PowerVRGPU(12)"), "");
    Frames(25);
    EXPECT_GT(GraphicsQueueStub::flushCount, 0);

    // A second load takes out what the old state put in; the module's handler stays.
    Debug("loaded = true");
    EXPECT_EQ(app->OnUpdate.size(), 1u);
    EXPECT_TRUE(app->OnLateUpdate.empty());
    EXPECT_TRUE(app->OnAppPause.empty());
    EXPECT_TRUE(app->OnAppQuit.empty());
    moduleTicks = 0;
    Frames(2);
    EXPECT_EQ(moduleTicks, 2);
}

}  // namespace
}  // namespace Tamsel::Testing
