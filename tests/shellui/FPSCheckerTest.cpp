// The frame-rate display: kept only in debug builds, and its values over real time.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIObjects.h"
#include "shell/ui/FPSChecker.h"
#include "shell/ui/UiServices.h"

namespace {

using Tamsel::FPSChecker;
using Tamsel::UiServices;
namespace Engine = Tamsel::Engine;
namespace UI = Tamsel::UI;

class FPSCheckerTest : public ::testing::Test {
protected:
    void TearDown() override { UiServices::BuildMode = nullptr; }
    std::shared_ptr<FPSChecker> Make() {
        auto object = UI::CreateUIObject("FPS", nullptr, {});
        auto checker = object->AddComponent<FPSChecker>();
        checker->fpsText = object->AddComponent<UI::Text>();
        return checker;
    }
    Engine::Engine engine;
};

TEST_F(FPSCheckerTest, StaysActiveOnlyInDebugBuilds) {
    struct Case {
        const char* mode;
        bool active;
    };
    const Case cases[] = {{"debug", true},    {"Debug", true},   {"DEBUG", true},
                          {"release", false}, {"debug ", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string mode = c.mode;
        UiServices::BuildMode = [mode] { return mode; };
        auto checker = Make();
        engine.Step(1.0f / 30);
        EXPECT_EQ(checker->gameObject()->activeSelf(), c.active);
    }
    UiServices::BuildMode = nullptr;  // unset: the configuration's default, "debug"
    auto checker = Make();
    engine.Step(1.0f / 30);
    EXPECT_TRUE(checker->gameObject()->activeSelf());
}

TEST_F(FPSCheckerTest, ValuesOverRealTimeAtMostEveryInterval) {
    // Frames of 1/8 s real time; the display starts after the app's first frame.
    constexpr float kReal = 0.125f;
    engine.Step(1.0f / 30, kReal);
    auto checker = Make();
    // Its frames at 0.25, 0.375, 0.5 and 0.625 s: the check at 0.625 divides the 4 frames by
    // all the real time since the app started, not by the 0.5 s since the display started.
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 30, kReal);
    EXPECT_EQ(checker->fpsText->text, "");
    engine.Step(1.0f / 30, kReal);
    EXPECT_EQ(checker->fpsText->text, "FPS:6.4");
    EXPECT_FLOAT_EQ(checker->fps, 6.4f);
    EXPECT_EQ(checker->totalFrames, 0);
    EXPECT_FLOAT_EQ(checker->preCheckTime, 0.625f);

    // From then on a value once more than 0.5 s has passed: every 5 frames, 8 per second.
    int checks = 0;
    for (int i = 0; i < 30; ++i) {
        engine.Step(1.0f / 30, kReal);
        if (checker->totalFrames == 0) ++checks;
    }
    EXPECT_EQ(checks, 6);
    EXPECT_EQ(checker->fpsText->text, "FPS:8.0");

    // Game time does not count: a stalled game clock changes nothing.
    Engine::Time::set_timeScale(0);
    for (int i = 0; i < 5; ++i) engine.Step(1.0f / 30, kReal);
    EXPECT_EQ(checker->totalFrames, 0);
    EXPECT_EQ(checker->fpsText->text, "FPS:8.0");
}

}  // namespace
