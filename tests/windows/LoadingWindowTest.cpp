// The loading window over its packaged template: the percentage texts on both paths, the bar's
// tweens, progress stored while hidden, the tip's dots over time, the download text, and its
// per-frame hook on AppManager.
#include <gtest/gtest.h>

#include <string>

#include "shell/windows/PercentText.h"
#include "shell/windows/Window_CommonLoading.h"
#include "tests/windows/WindowScene.h"

namespace {

using namespace Tamsel;
namespace Engine = Tamsel::Engine;

class LoadingWindowTest : public Testing::WindowScene {
protected:
    std::shared_ptr<Window_CommonLoading> Loading() { return WindowMgr::Find<Window_CommonLoading>(); }
    std::string Percent() { return Loading()->processText->text; }
    float Bar() { return Loading()->processSlider->value(); }
    std::string Tip() { return Loading()->tipText->text; }
    // Past the 0.2 s of the tweens.
    void Settle() { Frames(8); }
};

TEST(PercentText, WritesTheWholePercentWithoutALeadingZero) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{0, "%"},         {0.004f, "%"},   {0.0049f, "%"}, {0.005f, "1%"},
                          {0.01f, "1%"},    {0.125f, "13%"}, {0.5f, "50%"},  {0.994f, "99%"},
                          {0.995f, "100%"}, {1, "100%"},     {1.5f, "150%"}, {12.3456f, "1235%"},
                          {-0.5f, "-50%"},  {-0.001f, "%"},  {1e-30f, "%"},  {123456789.0f, "12345680000%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(FormatPercentNoDecimals(c.value), c.text);
    }
}

TEST_F(LoadingWindowTest, PercentageAndBarAtZeroHalfAndOneOnBothPaths) {
    WindowMgr::Open<Window_CommonLoading>(std::string(""));
    // Each activation starts from "0%"; its refresh then tweens to 0, which writes "%".
    EXPECT_EQ(Percent(), "0%");
    Frames(1);
    EXPECT_EQ(Percent(), "%");

    struct Case {
        float progress;
        const char* text;
    };
    const Case cases[] = {{0.5f, "50%"}, {1, "100%"}, {0, "%"}};
    for (bool tweening : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.progress) + (tweening ? " tweened" : " at once"));
            Loading()->SetProcess(c.progress, "", tweening);
            if (tweening) {
                EXPECT_NE(Percent(), c.text);  // not there yet
                Settle();
            }
            EXPECT_EQ(Percent(), c.text);
            EXPECT_EQ(Bar(), c.progress);
        }
    }
}

TEST_F(LoadingWindowTest, TweensMoveOverTheirTimeAndAreStoppedWithoutCompleting) {
    WindowMgr::Open<Window_CommonLoading>();
    Frames(1);
    Loading()->SetProcess(1, "", true);
    Frames(3);  // 0.1 s of 0.2 s, out-quad: three quarters of the way
    const float midway = Bar();
    EXPECT_NEAR(midway, 0.75f, 1e-4f);
    EXPECT_EQ(Percent(), "75%");

    // A new mark stops both tweens where they are; the new ones start from there.
    Loading()->SetProcess(0.5f, "", true);
    EXPECT_EQ(Loading()->loadingTween->startValue(), midway);
    EXPECT_EQ(Loading()->processValueTween->startValue(), Loading()->processValue);
    Settle();
    EXPECT_EQ(Bar(), 0.5f);
    EXPECT_EQ(Percent(), "50%");

    // At once: the percentage is written from the mark, processValue stays where it was.
    Loading()->SetProcess(0.25f, "", false);
    EXPECT_EQ(Percent(), "25%");
    EXPECT_EQ(Loading()->processValue, 0.5f);
}

TEST_F(LoadingWindowTest, ProgressIsLimitedAndTinyProgressWritesPercentAlone) {
    WindowMgr::Open<Window_CommonLoading>();
    Loading()->SetProcess(1.5f, "", false);
    EXPECT_EQ(Percent(), "100%");
    EXPECT_EQ(Loading()->targetProcessValue, 1.0f);
    Loading()->SetProcess(-1, "", false);
    EXPECT_EQ(Bar(), 0.0f);
    Loading()->SetProcess(0.004f, "", false);
    EXPECT_EQ(Percent(), "%");
}

TEST_F(LoadingWindowTest, ProgressStoredWhileHiddenIsResetWhenShown) {
    WindowMgr::Open<Window_CommonLoading>();
    WindowMgr::Close<Window_CommonLoading>(false);
    Loading()->SetProcess(0.7f, "3KB/9KB", false);
    Loading()->SetTipStr("Hidden tip");
    EXPECT_EQ(Loading()->targetProcessValue, 0.7f);
    EXPECT_EQ(Bar(), 0.0f);  // nothing written while hidden
    EXPECT_NE(Tip(), "Hidden tip");

    WindowMgr::Open<Window_CommonLoading>();
    EXPECT_EQ(Loading()->targetProcessValue, 0.0f);
    EXPECT_EQ(Bar(), 0.0f);
    Settle();
    EXPECT_EQ(Percent(), "%");
    EXPECT_EQ(Tip().rfind("Hidden tip", 0), 0u);  // the stored tip is shown
}

TEST_F(LoadingWindowTest, TipDotsCycleEveryFifthOfASecond) {
    WindowMgr::Open<Window_CommonLoading>(std::string("Loading"));
    EXPECT_EQ(Tip(), "Loading");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        if (seen.empty() || seen.back() != Tip()) seen.push_back(Tip());
    }
    // Past 0.2 s of game time each: 2, 3, 4, 1, 2 ... dots.
    const std::vector<std::string> expected = {"Loading",     "Loading..", "Loading...",
                                               "Loading....", "Loading.",  "Loading.."};
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + expected.size()), expected);

    // A new tip shows at once without dots; the dots come back with the next change.
    Loading()->SetTipStr("Next");
    EXPECT_EQ(Tip(), "Next");
    Frames(7);
    EXPECT_EQ(Tip().rfind("Next.", 0), 0u);
}

TEST_F(LoadingWindowTest, AnEmptyTipAndNoDownloadTextHideTheSizeLabel) {
    WindowMgr::Open<Window_CommonLoading>(std::string(""));
    EXPECT_EQ(Loading()->tipStr, "");
    EXPECT_FALSE(Loading()->downloadProcessText->gameObject()->activeSelf());
    Frames(8);
    EXPECT_EQ(Tip().find_first_not_of('.'), std::string::npos);
    EXPECT_FALSE(Tip().empty());

    Loading()->SetProcess(0.3f, "1.5MB/3MB", false);
    EXPECT_TRUE(Loading()->downloadProcessText->gameObject()->activeSelf());
    EXPECT_EQ(Loading()->downloadProcessText->text, "1.5MB/3MB");

    // Reopened without parameters: the tip stays, the download text becomes "".
    WindowMgr::Open<Window_CommonLoading>(42);
    EXPECT_EQ(Loading()->tipStr, "");
    EXPECT_FALSE(Loading()->downloadProcessText->gameObject()->activeSelf());
    WindowMgr::Open<Window_CommonLoading>(std::string("kept"));
    WindowMgr::Open<Window_CommonLoading>();
    EXPECT_EQ(Loading()->tipStr, "kept");
}

TEST_F(LoadingWindowTest, TheTipHookIsOnAppManagerOnceWhileShown) {
    WindowMgr::Open<Window_CommonLoading>();
    auto manager = AppManager::Instance();
    EXPECT_EQ(manager->OnUpdate.size(), 1u);
    WindowMgr::Close<Window_CommonLoading>(false);
    EXPECT_EQ(manager->OnUpdate.size(), 0u);
    WindowMgr::Open<Window_CommonLoading>();
    WindowMgr::Open<Window_CommonLoading>();
    EXPECT_EQ(manager->OnUpdate.size(), 1u);

    // Hidden, the dots stand still.
    WindowMgr::Close<Window_CommonLoading>(false);
    const std::string before = Tip();
    Frames(20);
    EXPECT_EQ(Tip(), before);
}

}  // namespace
