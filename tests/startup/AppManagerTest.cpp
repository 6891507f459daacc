// AppManager over the frame loop: what its creation sets up, a second instance, the injected
// start-up trigger, the end-of-start-up handler, the order of the forwarded notifications,
// quitting with and without a network manager, and the GPU flush's spacing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventCenter.h"
#include "core/timer/ModuleContext.h"
#include "platform/engine/Engine.h"
#include "shell/startup/AppManager.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;
using Log = std::vector<std::string>;

// Notes the scheduler's ticks and its end.
class RecordingModule : public Common::ISubLogicModule {
public:
    // Keeps a reference to the caller's log, which has to outlive the module.
    explicit RecordingModule(Log& log) : log_(log) {}
    void Init() override {}
    void Update() override { log_.push_back("tick"); }
    void Destroy() override { log_.push_back("destroyed"); }

private:
    Log& log_;
};

// AppManager works on static state: the seams, quality settings, current module and event
// listeners. SetUp gives that state known values and TearDown clears what would otherwise reach
// the next test.
class AppManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Empties the whole set first, so a seam not filled in by a test stays unset for it.
        AppManager::Seams() = {};
        AppManager::Seams().registerJsonExtends = [this] { ++jsonRegistrations; };
        // Keeps the handler instead of calling it, so a test can end the start-up at a moment of
        // its choosing.
        AppManager::Seams().subscribeUpdateOver = [this](std::function<void()> handler) {
            log.push_back("subscribe");
            updateOver = std::move(handler);
        };
        AppManager::Seams().startUpdate = [this] { log.push_back("start"); };
        // Skin weights and the frame rate of 60 start at values other than the ones creation sets,
        // or the checks for FourBones and 30 would prove nothing.
        QualitySettings::skinWeights = SkinWeights::TwoBones;
        GraphicsQueueStub::flushCount = 0;
        engine.set_targetFrameRate(60);
    }
    // Runs while the fixture's members still exist. The seams capture this, so they have to be
    // emptied before the fixture goes.
    void TearDown() override {
        AppManager::Seams() = {};
        Common::ModuleContext::currentModule.reset();
        Common::EventCenter::ResetForTesting();
    }

    // The first scene's AppManager, its main camera assigned before it is created.
    std::shared_ptr<AppManager> MakeManager() {
        camera = Engine::GameObject::Create("Main Camera")->AddComponent<CameraStub>();
        auto object = Engine::GameObject::Create("AppManager");
        // Adding a component to an active object runs its creation at once. Keeping the object
        // inactive holds that back until mainCam is set; SetActive(true) then triggers it.
        object->SetActive(false);
        auto manager = object->AddComponent<AppManager>();
        manager->mainCam = camera;
        object->SetActive(true);
        return manager;
    }
    void Frames(int count) { engine.StepFrames(count, 1.0f / 30.0f); }
    // Steps frames and gives the ones (1 = the first) at which the GPU was flushed.
    std::vector<int> FlushFrames(int count) {
        std::vector<int> frames;
        for (int i = 1; i <= count; ++i) {
            const int before = GraphicsQueueStub::flushCount;
            Frames(1);
            if (GraphicsQueueStub::flushCount != before) frames.push_back(i);
        }
        return frames;
    }

    // What the engine's last steps may still write to lives longer than the engine.
    Log log;
    int jsonRegistrations = 0;
    std::function<void()> updateOver;
    Engine::Engine engine;
    std::shared_ptr<CameraStub> camera;
};

// These checks hold straight after creation, without a frame having been stepped.
TEST_F(AppManagerTest, CreationSetsUpTheProcessAndTheScheduler) {
    auto manager = MakeManager();
    EXPECT_TRUE(AppManager::Exist());
    EXPECT_EQ(AppManager::Instance(), manager);
    EXPECT_EQ(jsonRegistrations, 1);
    ASSERT_TRUE(manager->gameModule);
    // The manager and the module context share the same scheduler object, not two equal ones.
    EXPECT_EQ(Common::ModuleContext::currentModule, manager->gameModule);
    EXPECT_NE(Common::ModuleContext::timeModule(), nullptr);  // timers can be added from here on
    EXPECT_EQ(engine.targetFrameRate(), 30);
    EXPECT_EQ(QualitySettings::skinWeights, SkinWeights::FourBones);
    EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::None);
    EXPECT_TRUE(log.empty());  // the start-up waits for the first run
    EXPECT_EQ(manager->frameCount, 0);
    EXPECT_FALSE(manager->OnUpdate);
}

TEST_F(AppManagerTest, FirstRunSubscribesThenStartsTheStartUpAndKeepsTheCamera) {
    MakeManager();
    Frames(3);
    // Subscribing comes first, so the handler is in place before the start-up can finish. Three
    // frames give one pair: the first run is not repeated.
    EXPECT_EQ(log, (Log{"subscribe", "start"}));
    // The camera has moved to the scene for kept objects, which is apart from the scene it was
    // created in.
    EXPECT_EQ(camera->gameObject()->scene(), engine.keptObjectsScene());
}

TEST_F(AppManagerTest, ASecondInstanceDestroysItselfAndSetsNothingUp) {
    auto first = MakeManager();
    const auto module = first->gameModule;
    // This object is active, so the duplicate is created and destroys itself inside AddComponent.
    // The shared pointer keeps its memory readable, which is why its fields can still be checked.
    auto duplicate = Engine::GameObject::Create("Another")->AddComponent<AppManager>();
    EXPECT_FALSE(Engine::IsAlive(duplicate));
    EXPECT_FALSE(Engine::IsAlive(duplicate->gameObject()));
    EXPECT_EQ(duplicate->gameModule, nullptr);
    EXPECT_EQ(jsonRegistrations, 1);
    EXPECT_EQ(Common::ModuleContext::currentModule, module);
    Frames(2);
    // One pair of entries means that the duplicate's first run did not happen.
    EXPECT_EQ(log, (Log{"subscribe", "start"}));
    EXPECT_EQ(AppManager::Instance(), first);
}

// Calls the stored handler by hand, standing in for a finished start-up, and checks the order of
// its three effects.
TEST_F(AppManagerTest, EndOfStartUpFinishesTheHostPageSendsTheSummaryAndEntersTheGame) {
    auto& seams = AppManager::Seams();
    seams.openAction = [this](int action) { log.push_back("open action " + std::to_string(action)); };
    seams.unityInfo = [] { return std::string("build summary"); };
    seams.sendUnityInfo = [this](const std::string& text) { log.push_back("unity info " + text); };
    Common::EventCenter::AddListener(AppManager::kOnEnterGameEventId,
                                     Common::Action([this] { log.push_back("OnEnterGame"); }, nullptr, "enter"));
    MakeManager();
    Frames(1);
    ASSERT_TRUE(updateOver);
    log.clear();
    updateOver();
    EXPECT_EQ(log, (Log{"open action 6", "unity info build summary", "OnEnterGame"}));
    EXPECT_EQ(AppManager::kOnEnterGameEventId, 99902019);

    // Each completed start-up runs it again; without the network seams only the event goes.
    seams.openAction = nullptr;
    seams.sendUnityInfo = nullptr;
    log.clear();
    updateOver();
    EXPECT_EQ(log, (Log{"OnEnterGame"}));
}

// The scheduler is ticked before the OnUpdate handlers, so they see timers and modules already
// advanced for the frame.
TEST_F(AppManagerTest, ForwardsEachFrameInOrderAfterTheSchedulerTick) {
    auto manager = MakeManager();
    manager->gameModule->mgrList.push_back(std::make_shared<RecordingModule>(log));
    manager->OnFixedUpdate += Common::Action([this] { log.push_back("fixed"); }, nullptr, "fixed");
    manager->OnUpdate += Common::Action([this] { log.push_back("update"); }, nullptr, "update");
    manager->OnLateUpdate += Common::Action([this] { log.push_back("late"); }, nullptr, "late");
    Frames(1);  // its first run
    log.clear();
    // Makes the fixed step as long as the frame, so that each frame holds exactly one fixed step
    // and the pattern repeats evenly.
    engine.time().fixedDeltaTime = 1.0f / 30.0f;
    Frames(2);
    EXPECT_EQ(log, (Log{"fixed", "tick", "update", "late", "fixed", "tick", "update", "late"}));

    // Pause and focus carry their states.
    std::vector<bool> states;
    manager->OnAppPause += Common::Delegate<bool>([&](bool paused) { states.push_back(paused); }, nullptr, "pause");
    // Stores the inverted focus state, so losing focus appears as true. The three messages give
    // true, false, true.
    manager->OnAppFocus += Common::Delegate<bool>([&](bool focused) { states.push_back(!focused); }, nullptr, "focus");
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationFocus(false);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
}

TEST_F(AppManagerTest, WithoutHandlersTheSchedulerIsStillTicked) {
    auto manager = MakeManager();
    manager->gameModule->mgrList.push_back(std::make_shared<RecordingModule>(log));
    log.clear();
    Frames(4);
    engine.SendApplicationPause(true);
    engine.SendApplicationFocus(true);
    // Four frames give four ticks, the first frame included, where the tick follows the start-up.
    // Pause and focus without handlers pass silently.
    EXPECT_EQ(log, (Log{"subscribe", "start", "tick", "tick", "tick", "tick"}));
}

// The existence check comes before the quit call, so quitting does not bring a network manager
// into being just to shut it down.
TEST_F(AppManagerTest, QuitBeforeTheNetworkManagerExistsMakesNone) {
    int asked = 0;
    AppManager::Seams().netMgrExists = [&] {
        ++asked;
        return false;
    };
    AppManager::Seams().netMgrApplicationQuit = [this] { log.push_back("network manager quit"); };
    auto manager = MakeManager();
    manager->OnAppQuit += Common::Action([this] { log.push_back("quit"); }, nullptr, "quit");
    Frames(1);
    log.clear();
    engine.Quit();
    EXPECT_EQ(log, (Log{"quit"}));
    // One question per quit; the answer false ends the matter there.
    EXPECT_EQ(asked, 1);
}

TEST_F(AppManagerTest, QuitTellsAnExistingNetworkManagerAfterTheScripts) {
    AppManager::Seams().netMgrExists = [] { return true; };
    AppManager::Seams().netMgrApplicationQuit = [this] { log.push_back("network manager quit"); };
    auto manager = MakeManager();
    manager->OnAppQuit += Common::Action([this] { log.push_back("quit"); }, nullptr, "quit");
    Frames(1);
    log.clear();
    engine.Quit();
    // The OnAppQuit handlers run first, so scripts can still use the network manager while they
    // shut down.
    EXPECT_EQ(log, (Log{"quit", "network manager quit"}));
}

TEST_F(AppManagerTest, DestroyingItEndsTheScheduler) {
    auto manager = MakeManager();
    manager->gameModule->mgrList.push_back(std::make_shared<RecordingModule>(log));
    log.clear();
    // Takes effect within the call, so the module's end is logged without a frame and without a
    // further tick.
    Engine::DestroyImmediate(manager->gameObject());
    EXPECT_EQ(log, (Log{"destroyed"}));
}

// The spacing is the larger of the asked number and 10: asking for 3 gives 10, asking for 11 gives
// 11.
TEST_F(AppManagerTest, GpuFlushComesEveryTenthFrameAtTheLeast) {
    struct Case {
        int asked;
        std::vector<int> flushes;
    };
    // Started between frames: the routine's first frame is that moment, so its (N+1)-th
    // frame is the N-th one stepped.
    const Case cases[] = {{3, {10, 20, 30}}, {10, {10, 20, 30}}, {11, {11, 22}}, {25, {25, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // The first case creates the manager and the later ones reuse it, since a second instance
        // would destroy itself.
        auto manager = AppManager::Exist() ? AppManager::Instance() : MakeManager();
        // The count outlives a stop, so without this reset the next case would flush too early.
        manager->frameCount = 0;
        manager->StartFix_PowerVRGPU(c.asked);
        // Watches five frames past the last expected flush, fewer than the smallest spacing, so a
        // stray extra flush would show up.
        EXPECT_EQ(FlushFrames(c.flushes.back() + 5), c.flushes);
        manager->StopFix_PowerVRGPU();
        EXPECT_FALSE(manager->Cor_FixPowerVRGPU.running());
        // Thirty frames are longer than the largest spacing of 25, so a routine still running
        // would flush at least once.
        EXPECT_TRUE(FlushFrames(30).empty());
    }
}

TEST_F(AppManagerTest, RestartingTheGpuFlushKeepsOneRoutineAndItsCount) {
    auto manager = MakeManager();
    Frames(1);
    // Other routines may be running, so the test compares with this number and not with zero.
    const int routinesBefore = engine.runningRoutineCount();
    manager->StartFix_PowerVRGPU(3);
    EXPECT_TRUE(FlushFrames(5).empty());
    // The routine counts once when it starts and once in each of the five frames: 1 + 5 = 6.
    EXPECT_EQ(manager->frameCount, 6);
    manager->StartFix_PowerVRGPU(3);
    // Two starts leave one routine more than before: the second start replaced the first.
    EXPECT_EQ(engine.runningRoutineCount(), routinesBefore + 1);
    EXPECT_EQ(manager->frameCount, 7);  // counted on, not reset
    // From 7 the count reaches 11 on the fourth frame, where the flush comes. The next would
    // follow ten frames later, at 14, past the 12 watched.
    EXPECT_EQ(FlushFrames(12), (std::vector<int>{4}));
}

}  // namespace
