// The drop-down: options, value, change notifications, the caption and the list of items.
#include <gmock/gmock.h>

#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using ::testing::ElementsAre;

// Each test starts with no options and drives the drop-down through its methods or through pointer
// clicks played over engine frames.
class DropdownTest : public UiScene {
protected:
    DropdownTest() {
        // 200 x 40 with its corner at (100, 300): the list opens below, items 40 high.
        auto object = Element("ViewMode", {100, 300}, {200, 40});
        dropdown = object->AddComponent<Dropdown>();
        // Centred in its parent and of the same size, so the label covers the whole drop-down.
        auto label = CreateUIObject("Label", object, {{0, 0}, {200, 40}, {0.5f, 0.5f}, {0.5f, 0.5f}});
        dropdown->captionText = label->AddComponent<Text>();
        // Without this the label would be the topmost target over the drop-down and take the hit
        // in its place.
        dropdown->captionText->catchesPointer = false;
        dropdown->onValueChanged.AddListener(Tamsel::Common::Delegate<int>([this](int v) { changes.push_back(v); }));
    }
    std::shared_ptr<Dropdown> dropdown;
    // The raised values in order. Tests compare the whole list, so a notification too many fails
    // as surely as one missing.
    std::vector<int> changes;
};

TEST_F(DropdownTest, TheValueStaysWithinTheOptionsAndOnlyChangesAreRaised) {
    dropdown->AddOptions({"全景模式", "自由模式", "特写模式"});
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text, "全景模式");
    struct Step {
        int set;
        int value;
        const char* caption;
    };
    // With three options, 7 is held to 2 and -4 to 0. Starting from 0, the values run 2, 2, 2, 0,
    // 1, and only the steps that differ from the value before raise a change: 2, 0, 1.
    const std::vector<Step> steps = {
        {2, 2, "特写模式"}, {2, 2, "特写模式"}, {7, 2, "特写模式"}, {-4, 0, "全景模式"}, {1, 1, "自由模式"},
    };
    for (const auto& s : steps) {
        dropdown->set_value(s.set);
        EXPECT_EQ(dropdown->value(), s.value) << s.set;
        EXPECT_EQ(dropdown->captionText->text, s.caption) << s.set;
    }
    EXPECT_THAT(changes, ElementsAre(2, 0, 1));

    // The caption follows the silent setter too; only the listeners are passed over.
    dropdown->SetValueWithoutNotify(2);
    EXPECT_EQ(dropdown->captionText->text, "特写模式");
    EXPECT_THAT(changes, ElementsAre(2, 0, 1));
}

TEST_F(DropdownTest, ClearingAndRebuildingTheOptionsRefreshesTheShownValue) {
    dropdown->AddOptions({"a", "b", "c"});
    dropdown->set_value(2);
    // Clearing moves the value from 2 back to 0 without a notification, which is why the list of
    // changes still holds just the 2.
    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(dropdown->captionText->text, "");
    dropdown->set_value(3);  // no options: stays 0, no change
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_THAT(changes, ElementsAre(2));

    dropdown->AddOptions({"未选择"});
    // Appended after the option already there, so Ann is index 1 and Bo index 2. The value stays 0
    // and the caption with it.
    dropdown->AddOptionData({{"Ann", nullptr}, {"Bo", nullptr}});
    EXPECT_EQ(dropdown->captionText->text, "未选择");
    // The options edited directly show once refreshed.
    dropdown->options[0].text = "none";
    EXPECT_EQ(dropdown->captionText->text, "未选择");
    dropdown->RefreshShownValue();
    EXPECT_EQ(dropdown->captionText->text, "none");
    dropdown->set_value(2);
    EXPECT_EQ(dropdown->captionText->text, "Bo");
    // The second 2 counts as a change because clearing had put the value back to 0.
    EXPECT_THAT(changes, ElementsAre(2, 2));
}

TEST_F(DropdownTest, AClickOpensTheListAndAClickOnAnItemChoosesItAndClosesIt) {
    dropdown->AddOptions({"全景模式", "自由模式", "特写模式"});
    // Press and release fall in separate frames, then one more frame runs. Later timelines carry
    // on from the frame reached here.
    Timeline().Down(1, {150, 320}).Up(2, {150, 320}).RunTo(3);
    ASSERT_TRUE(dropdown->isExpanded());
    auto list = dropdown->list();
    ASSERT_EQ(list->transform().childCount(), 3);
    EXPECT_EQ(list->transform().GetChild(2)->name(), "Item 2: 特写模式");
    // Item 2 lies from y 180 to 220.
    Timeline().Down(4, {150, 200}).Up(5, {150, 200}).RunTo(6);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_FALSE(Engine::IsAlive(list));
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(dropdown->captionText->text, "特写模式");
    EXPECT_THAT(changes, ElementsAre(2));

    // Open and close again without choosing; then choosing the shown option raises nothing.
    Timeline().Down(7, {150, 320}).Up(8, {150, 320}).Down(9, {150, 320}).Up(10, {150, 320}).RunTo(11);
    EXPECT_FALSE(dropdown->isExpanded());
    // The first click opens the list again; the second, at y 200, takes item 2, which is already
    // the value.
    Timeline().Down(12, {150, 320}).Up(13, {150, 320}).Down(14, {150, 200}).Up(15, {150, 200}).RunTo(16);
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_THAT(changes, ElementsAre(2));
}

TEST_F(DropdownTest, ANonInteractableDropDownNeitherOpensNorChooses) {
    dropdown->AddOptions({"a", "b"});
    dropdown->interactable = false;
    Timeline().Down(1, {150, 320}).Up(2, {150, 320}).RunTo(3);
    EXPECT_FALSE(dropdown->isExpanded());
    dropdown->interactable = true;
    // Opened while interactable and switched off afterwards, so that the click at y 280, within
    // the first item's 260 to 300, meets an open list.
    dropdown->Show();
    dropdown->interactable = false;
    Timeline().Down(4, {150, 280}).Up(5, {150, 280}).RunTo(6);
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_TRUE(changes.empty());
    dropdown->set_enabled(false);  // a disabled drop-down closes its list
    EXPECT_FALSE(dropdown->isExpanded());
}

}  // namespace
}  // namespace Tamsel::UI::Testing
