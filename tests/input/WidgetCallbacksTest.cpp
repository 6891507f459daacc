/*
 * Feeds pointer timelines to the button, image and slider widgets and compares the recorded calls,
 * their order and the frame, position or value they carry. Each test assigns its callbacks first,
 * plays one gesture, then checks the list. The button and image tests go on to clear one callback
 * and repeat a plain click, to show that the others are still called.
 */
#include <gmock/gmock.h>

#include "core/input/CustomButton.h"
#include "core/input/CustomImage.h"
#include "core/input/CustomRawImage.h"
#include "core/input/CustomSlider.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using Tamsel::Common::Action;
using ::testing::ElementsAre;

using WidgetCallbacksTest = UiScene;

TEST_F(WidgetCallbacksTest, CustomButtonCallsItsListsInOrderInsteadOfTheButtonsOwnTracking) {
    auto button = Element("Button", {0, 0}, {100, 100})->AddComponent<Common::CustomButton>();
    std::vector<std::string> calls;
    // what is copied into the action, since the string passed in does not outlive the call to
    // note; calls is held by reference and shared by all the lists.
    auto note = [&](const std::string& what) { return Action([&calls, what] { calls.push_back(AtFrame(what)); }); };
    button->AddPointerDownEvent(note("down1"));
    button->AddPointerDownEvent(Action());  // none: skipped
    button->AddPointerDownEvent(note("down2"));
    button->AddPointerUpEvent(note("up"));
    button->AddPointerEnterEvent(note("enter"));
    button->AddPointerExitEvent(note("exit"));
    button->onClick.AddListener(note("click"));

    Timeline().Down(1, {50, 50}).RunTo(1);
    EXPECT_EQ(button->state(), WidgetState::Normal);  // the press is not tracked
    // The simulated pointer leaves as soon as it is lifted, so exit follows click on the same
    // frame and the next press enters anew.
    Timeline().Up(2, {50, 50}).RunTo(2);
    EXPECT_THAT(calls, ElementsAre("enter@1", "down1@1", "down2@1", "up@2", "click@2", "exit@2"));

    calls.clear();
    // Empties the down list alone: the second round still has enter, up, click and exit.
    button->RemoveAllPointerDownEvent();
    Timeline().Down(3, {50, 50}).Up(4, {50, 50}).RunTo(4);
    EXPECT_THAT(calls, ElementsAre("enter@3", "up@4", "click@4", "exit@4"));
}

// Runs the same body for both image types. The base class depends on T, so its members need this->
// to be found.
template <class T>
class PointerImageTest : public UiScene {};
using PointerImages = ::testing::Types<Common::CustomImage, Common::CustomRawImage>;
TYPED_TEST_SUITE(PointerImageTest, PointerImages);

TYPED_TEST(PointerImageTest, ReportsPressesClicksAndDragsWithThePointerData) {
    auto object = CreateUIObject("Picture", this->canvas, {{0, 0}, {200, 100}, {0, 0}, {0, 0}});
    auto image = object->template AddComponent<TypeParam>();
    std::vector<std::string> calls;
    auto note = [&](const char* what) {
        return Common::PointerCallback([&calls, what](PointerData& data) {
            calls.push_back(std::string(what) + "(" + std::to_string(int(data.position.x)) + ")");
        });
    };
    image->onPointerDown = note("down");
    image->onPointerUp = note("up");
    image->onPointerClick = note("click");
    image->onBeginDrag = note("begin");
    image->onDrag = note("drag");
    image->onEndDrag = note("end");
    // Moving to 80 gives begin and drag together. The release lies 10 further on, so a drag to 90
    // comes before up. A click is reported even after a drag, and end comes last.
    this->Timeline().Down(1, {50, 50}).Move(2, {80, 50}).Up(3, {90, 50}).RunTo(3);
    EXPECT_THAT(calls, ElementsAre("down(50)", "begin(80)", "drag(80)", "drag(90)", "up(90)", "click(90)", "end(90)"));

    // Unset callbacks are skipped.
    image->onPointerDown = {};
    calls.clear();
    this->Timeline().Down(4, {50, 50}).Up(5, {50, 50}).RunTo(5);
    EXPECT_THAT(calls, ElementsAre("up(50)", "click(50)"));
}

TEST_F(WidgetCallbacksTest, CustomSliderReportsItsValueWhenADragBeginsAndEnds) {
    auto slider = Element("Slider", {0, 0}, {100, 20})->AddComponent<Common::CustomSlider>();
    std::vector<std::string> calls;
    // The track is 100 wide, so x = 30 means 0.3. The press has already set that value, and begin
    // reports it although the pointer is at 60 by then: the callback runs before the drag moves
    // the value.
    slider->onBeginDrag = Common::Delegate<float>([&](float v) { calls.push_back("begin " + std::to_string(v)); });
    slider->onEndDrag = Common::Delegate<float>([&](float v) { calls.push_back("end " + std::to_string(v)); });
    Timeline().Down(1, {30, 10}).Move(2, {60, 10}).Move(3, {80, 10}).Up(4, {80, 10}).RunTo(4);
    // std::to_string writes six decimals, so both sides read 0.300000 and 0.800000 and tiny float
    // errors do not matter.
    EXPECT_THAT(calls, ElementsAre("begin " + std::to_string(0.3f), "end " + std::to_string(0.8f)));
    EXPECT_FLOAT_EQ(slider->value(), 0.8f);
}

}  // namespace
}  // namespace Tamsel::UI::Testing
