/*
 * Plays pointer clicks on canvas toggles and checks what each click leaves behind: isOn, the
 * selection image, and the group's toggles and activeToggle. The fixture owns one group;
 * MakeToggle wires a toggle to a button and a group, and Click runs the engine over a press and a
 * release. Clicks continue from the engine's current frame, so the steps of a test build on each
 * other's state. The later tests destroy or move toggles and check that neither a group nor a
 * surviving button is left depending on them.
 */
#include <gmock/gmock.h>

#include "core/input/CustomToggle.h"
#include "core/input/CustomToggleGroup.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {
using Tamsel::Common::Action;
using Tamsel::Common::CustomToggle;
using Tamsel::Common::CustomToggleGroup;

// Toggles A at (0,0) and B at (200,0), each 100 square, with a selection image; the content
// sets their references before they wake.
class ToggleTest : public UiScene {
protected:
    ToggleTest() { group = Tamsel::Engine::GameObject::Create("Group")->AddComponent<CustomToggleGroup>(); }

    // Pass nullptr as inGroup for a toggle that stands alone.
    std::shared_ptr<CustomToggle> MakeToggle(const std::string& name, float x,
                                             std::shared_ptr<CustomToggleGroup> inGroup) {
        auto object = Element(name, {x, 0}, {100, 100});
        // Inactive while it is assembled, so the toggle wakes at SetActive(true) with its button,
        // image and group in place, and the tests find it in group->toggles without another call.
        object->SetActive(false);
        auto button = object->AddComponent<Button>();
        auto select = Element(name + "Select", {0, 0}, {10, 10}, object)->GetComponent<Image>();
        select->catchesPointer = false;
        // Hidden from the start, so Shown can become true only after something shows the image.
        select->Hide();
        auto toggle = object->AddComponent<CustomToggle>();
        toggle->button = button;
        toggle->selectImage = select;
        toggle->group = std::move(inGroup);
        object->SetActive(true);
        return toggle;
    }
    void Click(float x) {
        // From frame 2 the press falls on 3 and the release on 4, where the run stops; the next
        // click then takes 5 and 6. x + 50 is the middle of a 100 wide square.
        const int frame = engine.time().frameCount + 1;
        Timeline().Down(frame, {x + 50, 50}).Up(frame + 1, {x + 50, 50}).RunTo(frame + 1);
    }
    static bool Shown(const CustomToggle& t) { return t.selectImage->isShown(); }

    std::shared_ptr<CustomToggleGroup> group;
};

TEST_F(ToggleTest, ClicksSwitchTheGroupExclusively) {
    auto a = MakeToggle("A", 0, group);
    auto b = MakeToggle("B", 200, group);
    ASSERT_EQ(group->toggles.size(), 2u);

    Click(0);
    EXPECT_TRUE(a->isOn && Shown(*a));
    EXPECT_FALSE(b->isOn || Shown(*b));
    EXPECT_EQ(group->activeToggle.lock(), a);

    Click(200);
    EXPECT_TRUE(b->isOn && Shown(*b));
    EXPECT_FALSE(a->isOn || Shown(*a));

    // A click on the toggle that is already on keeps it on; it does not work as an off switch.
    Click(200);
    EXPECT_TRUE(b->isOn && Shown(*b));
    EXPECT_EQ(group->activeToggle.lock(), b);

    // Switched off directly, the member stays named as the active one.
    b->SetOff();
    EXPECT_EQ(group->activeToggle.lock(), b);
}

TEST_F(ToggleTest, ListenerRunsOnlyWhenTheSelectionChanges) {
    auto a = MakeToggle("A", 0, group);
    auto b = MakeToggle("B", 200, group);
    int f = 0;
    a->AddListener(Action([&] { ++f; }));
    Click(0);
    Click(0);
    EXPECT_EQ(f, 1);
    // B's click switches A off without calling A's listener, so the count moves from 1 to 2 only
    // when A comes on again.
    Click(200);
    Click(0);
    EXPECT_EQ(f, 2);
}

TEST_F(ToggleTest, SecondListenerWithoutRemovalFindsTheToggleAlreadyOn) {
    auto a = MakeToggle("A", 0, group);
    std::vector<std::string> calls;
    a->AddListener(Action([&] { calls.push_back("f"); }));
    // Both listeners hang on the same click. The first switches A on and calls f; the second then
    // finds it on and leaves g out.
    a->AddListener(Action([&] { calls.push_back("g"); }));
    Click(0);
    EXPECT_THAT(calls, ::testing::ElementsAre("f"));
}

TEST_F(ToggleTest, RemoveListenerLeavesClicksWithoutEffectButKeepsTheContentsListeners) {
    auto a = MakeToggle("A", 0, group);
    int contentCalls = 0;
    a->button->onClick.AddContentListener(Action([&] { ++contentCalls; }));
    a->AddListener(Action([] {}));
    // Switching itself goes with the listener, which is why isOn stays false, while the content
    // listener on the same button still counts its call.
    a->RemoveListener();
    Click(0);
    EXPECT_FALSE(a->isOn);
    EXPECT_EQ(contentCalls, 1);
}

TEST_F(ToggleTest, DestroyingTheActiveToggleLeavesTheGroupWithoutOne) {
    auto a = MakeToggle("A", 0, group);
    auto b = MakeToggle("B", 200, group);
    Click(0);
    // The test still holds a, so the group has to give the toggle up when it is destroyed, not
    // when its last reference goes.
    Tamsel::Engine::DestroyImmediate(a->gameObject());
    EXPECT_EQ(group->activeToggle.lock(), nullptr);
    ASSERT_EQ(group->toggles.size(), 1u);
    EXPECT_EQ(group->toggles[0].lock(), b);
    Click(200);
    EXPECT_TRUE(b->isOn);
}

TEST_F(ToggleTest, ToggleWithoutGroupSwitchesOnAndDiesQuietly) {
    auto a = MakeToggle("A", 0, nullptr);
    Click(0);
    EXPECT_TRUE(a->isOn && Shown(*a));
    a->SetOff();
    EXPECT_FALSE(Shown(*a));
    Tamsel::Engine::DestroyImmediate(a->gameObject());
}

TEST_F(ToggleTest, SetGroupLeavesTheFormerGroup) {
    auto other = Tamsel::Engine::GameObject::Create("Other")->AddComponent<CustomToggleGroup>();
    auto a = MakeToggle("A", 0, group);
    auto b = MakeToggle("B", 200, other);
    Click(0);
    // A is the active toggle here, so the move must clear both its listing and activeToggle in the
    // old group.
    a->SetGroup(other);
    EXPECT_TRUE(group->toggles.empty());
    EXPECT_EQ(group->activeToggle.lock(), nullptr);
    ASSERT_EQ(other->toggles.size(), 2u);
    a->SetGroup(other);  // already a member: still listed once
    EXPECT_EQ(other->toggles.size(), 2u);

    Click(200);
    Click(0);
    EXPECT_TRUE(a->isOn);
    EXPECT_FALSE(b->isOn);
}

TEST_F(ToggleTest, ButtonThatOutlivesItsToggleDoesNothingOnClick) {
    // The button lies on its own object; the toggle's object is destroyed and freed.
    auto buttonObject = Element("Button", {0, 0}, {100, 100});
    auto button = buttonObject->AddComponent<Button>();
    auto holder = Tamsel::Engine::GameObject::Create("Holder");
    holder->SetActive(false);
    auto toggle = holder->AddComponent<CustomToggle>();
    toggle->button = button;
    toggle->group = group;
    holder->SetActive(true);
    int later = 0;
    button->onClick.AddListener(Action([&] { ++later; }));

    Tamsel::Engine::DestroyImmediate(holder);
    // Once both handles are reset, expiry shows that nothing else owns the toggle, the button's
    // click list included. The click below therefore runs with the toggle gone, and the listener
    // added after it must still be reached.
    std::weak_ptr<CustomToggle> watch = toggle;
    toggle.reset();
    holder.reset();
    ASSERT_TRUE(watch.expired());
    Click(0);
    EXPECT_EQ(later, 1);
    EXPECT_TRUE(group->toggles.empty());
}

}  // namespace
}  // namespace Tamsel::UI::Testing
