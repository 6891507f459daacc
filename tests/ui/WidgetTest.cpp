/*
 * Drives buttons, a slider, a toggle and a scroll view with scripted pointer input and checks the
 * state and notifications that follow. A timeline queues presses, moves and releases by frame
 * number, and RunTo steps the engine up to the given frame. Frame numbers run on within a test: a
 * second timeline starts after the last frame of the first. Elements are placed by corner and
 * size, so each expected value follows from the pointer's place inside them.
 */
#include <gmock/gmock.h>

#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using Tamsel::Common::Action;
using ::testing::ElementsAre;

using WidgetTest = UiScene;

// A named function gives equal Actions whenever it is wrapped; a lambda written twice would be two
// different types.
void Nothing() {}

// RemoveAllListeners empties the code list alone, so the second click still reaches the content
// listener.
TEST_F(WidgetTest, ButtonCallsContentListenersThenCodeListenersAndRemoveAllKeepsTheContents) {
    auto button = Element("Button", {0, 0}, {100, 100})->AddComponent<Button>();
    std::vector<std::string> calls;
    button->onClick.AddContentListener(Action([&] { calls.push_back("content"); }));
    button->onClick.AddListener(Action([&] { calls.push_back("code1"); }));
    button->onClick.AddListener(Action([&] { calls.push_back("code2"); }));
    Timeline().Down(1, {50, 50}).Up(2, {50, 50}).RunTo(2);
    EXPECT_THAT(calls, ElementsAre("content", "code1", "code2"));

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.contentListenerCount(), 1);
    EXPECT_EQ(button->onClick.codeListenerCount(), 0);
    // Drops the first click's three entries, so that the last check sees the second click alone.
    calls.clear();
    Timeline().Down(3, {50, 50}).Up(4, {50, 50}).RunTo(4);
    EXPECT_THAT(calls, ElementsAre("content"));
}

// Three listeners go in and the two made from &Nothing go out, which leaves the lambda. The button
// needs no game object for this.
TEST_F(WidgetTest, ButtonRemoveListenerDropsEveryEqualListenerOnly) {
    Button button;
    button.onClick.AddListener(Action(&Nothing));
    button.onClick.AddListener(Action([] {}));
    button.onClick.AddListener(Action(&Nothing));
    button.onClick.RemoveListener(Action(&Nothing));
    EXPECT_EQ(button.onClick.codeListenerCount(), 1);
}

// Interactability is taken away between press and release. The release then raises no click but
// still ends the press, so the state returns to Normal, not to Pressed, once the button is
// interactable again.
TEST_F(WidgetTest, ButtonTracksPressAndHoverAndIgnoresClicksWhileNotInteractable) {
    auto button = Element("Button", {0, 0}, {100, 100})->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener(Action([&] { ++clicks; }));
    Timeline().Down(1, {50, 50}).RunTo(1);
    EXPECT_EQ(button->state(), WidgetState::Pressed);
    button->interactable = false;
    Timeline().Up(2, {50, 50}).RunTo(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->state(), WidgetState::Disabled);
    button->interactable = true;
    EXPECT_EQ(button->state(), WidgetState::Normal);
}

TEST_F(WidgetTest, SliderFollowsThePointerWithinItsRangeAndRaisesChangesOnly) {
    auto slider = Element("Slider", {100, 0}, {200, 50})->AddComponent<Slider>();
    slider->minimum = 10;
    slider->maximum = 20;
    slider->SetValueQuietly(10);
    std::vector<float> changes;
    slider->onChanged.AddListener(Tamsel::Common::Delegate<float>([&](float v) { changes.push_back(v); }));
    Timeline()
        .Down(1, {150, 25})  // a quarter of the way
        .Move(2, {250, 25})  // three quarters
        .Move(3, {390, 25})  // past the right edge, still dragging
        .Move(4, {395, 25})  // no change
        .Up(5, {395, 25})
        .RunTo(5);
    EXPECT_THAT(changes, ElementsAre(12.5f, 17.5f, 20.0f));

    // Set values are rounded and held in range: 13.6 becomes 14, and -5 becomes the minimum, 10.
    slider->integersOnly = true;
    slider->set_value(13.6f);
    EXPECT_FLOAT_EQ(slider->value(), 14);
    slider->set_value(-5);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

// The 10 by 10 check lies in the toggle's corner, so the clicks at (50, 50) land on the toggle's
// own image. It starts off, hence true first and false second.
TEST_F(WidgetTest, ToggleFlipsOnEachClickAndShowsItsGraphicWhileOn) {
    auto object = Element("Toggle", {0, 0}, {100, 100});
    auto check = Element("Check", {0, 0}, {10, 10}, object)->GetComponent<Image>();
    auto toggle = object->AddComponent<Toggle>();
    toggle->checkmark = check;
    toggle->SetOnQuietly(false);
    std::vector<bool> changes;
    toggle->onChanged.AddListener(Tamsel::Common::Delegate<bool>([&](bool on) { changes.push_back(on); }));
    Timeline().Down(1, {50, 50}).Up(2, {50, 50}).RunTo(2);
    EXPECT_TRUE(toggle->on());
    EXPECT_TRUE(check->isShown());
    Timeline().Down(3, {50, 50}).Up(4, {50, 50}).RunTo(4);
    EXPECT_THAT(changes, ElementsAre(true, false));
    EXPECT_FALSE(check->isShown());
}

// A 200 wide view over 600 wide content of the same height, with a button at the content's left
// end. The content can travel 400 to the left and not at all up or down.
class ScrollTest : public UiScene {
protected:
    ScrollTest() {
        auto view = Element("View", {0, 0}, {200, 100});
        scroll = view->AddComponent<ScrollView>();
        auto contentObject = Element("Content", {0, 0}, {600, 100}, view);
        scroll->content = contentObject->GetComponent<UIRect>();
        item = Element("Item", {0, 0}, {100, 100}, contentObject)->AddComponent<Button>();
        item->onClick.AddListener(Action([this] { ++itemClicks; }));
    }
    std::shared_ptr<ScrollView> scroll;
    std::shared_ptr<Button> item;
    int itemClicks = 0;
};

// The pointer goes from x = 50 to -50, and the content follows by the full -100, the first move
// included. The 20 units of vertical travel are dropped because vertical is off.
TEST_F(ScrollTest, DragOnAnItemScrollsTheViewAndCancelsTheItemsClick) {
    scroll->vertical = false;
    scroll->movementType = ScrollView::MovementType::Unrestricted;
    Timeline().Down(1, {50, 50}).Move(2, {20, 60}).Move(3, {-50, 70}).Up(4, {-50, 70}).RunTo(4);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0);
    EXPECT_EQ(itemClicks, 0);
    EXPECT_FALSE(item->isPointerDown());
    EXPECT_FALSE(scroll->isDragging());

    // A tap without movement still clicks the item.
    Timeline().Down(5, {-50, 50}).Up(6, {-50, 50}).RunTo(6);
    // The content still stands at -100, so the item now covers x from -100 to 0 and the tap at -50
    // hits it.
    EXPECT_EQ(itemClicks, 1);
}

TEST_F(ScrollTest, ClampedContentKeepsCoveringTheView) {
    scroll->movementType = ScrollView::MovementType::Clamped;
    Timeline().Down(1, {150, 50}).Move(2, {190, 80}).RunTo(2);  // right and up: held at the left edge
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 0);
    // The press of frame 1 is still held here, so this continues the same drag. The limit is the
    // view's width less the content's: 200 - 600 = -400.
    Timeline().Move(3, {-1000, 50}).Up(4, {-1000, 50}).RunTo(4);  // far left: held at the right edge
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.x, -400);
}

// Without a sprite the size stays as it was.
TEST_F(WidgetTest, ImageTakesItsSpritesNativeSize) {
    auto image = Element("Icon", {0, 0}, {10, 10})->GetComponent<Image>();
    image->SizeToSprite();
    EXPECT_EQ(image->uiRect()->size, glm::vec2(10, 10));
    image->sprite = std::make_shared<Sprite>(Sprite{"icon", {64, 32}});
    image->SizeToSprite();
    EXPECT_EQ(image->uiRect()->size, glm::vec2(64, 32));
}

}  // namespace
}  // namespace Tamsel::UI::Testing
