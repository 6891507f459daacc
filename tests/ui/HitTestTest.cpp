/*
 * Checks which object the router finds under a screen point, and how a placement becomes a
 * rectangle on screen. The hit tests lay elements over one another and ask for the topmost name,
 * so the order in which elements are created matters in them. Colliders join in once a physics
 * camera exists, always beneath the UI. The placement cases need no router: they build a parent
 * and a child and read the child's rectangle.
 */
#include "platform/ui/Canvas.h"
#include "tests/physics/PixelCamera.h"
#include "tests/ui/UiTestScene.h"

namespace Tamsel::UI::Testing {
namespace {

class HitTestTest : public UiScene {
protected:
    // Asks the router directly, with no frame stepped, so a change made just before is expected to
    // count at once. A miss reads "none".
    std::string TopAt(glm::vec2 point) const {
        auto top = router->TopObjectAt(point);
        return top ? top->name() : "none";
    }
};

TEST_F(HitTestTest, LaterSiblingLiesOnTopAndChildrenOverParents) {
    auto back = Element("Back", {0, 0}, {100, 100});
    Element("Front", {50, 0}, {100, 100});
    Element("Child", {0, 0}, {20, 20}, back);
    EXPECT_EQ(TopAt({10, 10}), "Child");
    EXPECT_EQ(TopAt({30, 30}), "Back");
    // x 60 lies in both Back (0 to 100) and Front (50 to 150); Front was created later and wins.
    EXPECT_EQ(TopAt({60, 30}), "Front");
    EXPECT_EQ(TopAt({300, 300}), "none");
}

TEST_F(HitTestTest, HiddenAndNonTargetGraphicsLetThePointerThrough) {
    Element("Back", {0, 0}, {100, 100});
    auto hidden = Element("Hidden", {0, 0}, {100, 100});
    // Created last, so Glass would take the hit over the other two if it caught the pointer.
    auto glass = Element("Glass", {0, 0}, {100, 100});
    hidden->GetComponent<Image>()->Hide();
    glass->GetComponent<Image>()->catchesPointer = false;
    EXPECT_EQ(TopAt({50, 50}), "Back");
    hidden->GetComponent<Image>()->Show();
    EXPECT_EQ(TopAt({50, 50}), "Hidden");
    // Here the whole object is switched off, while Hide above acted on its graphic alone; the
    // pointer passes through in both cases.
    hidden->SetActive(false);
    EXPECT_EQ(TopAt({50, 50}), "Back");
}

TEST_F(HitTestTest, HigherSortingOrderCanvasLiesOnTopAndGraphicsOutsideCanvasesAreNotHit) {
    // OnMain is created after OnPopup and still lies beneath it: the canvas's sorting order
    // outranks the order of creation.
    auto popup = CreateCanvas("Popup", {400, 400}, 5);
    Element("OnPopup", {0, 0}, {100, 100}, popup);
    Element("OnMain", {0, 0}, {200, 200});
    // No parent means no canvas above it. Its square runs from 300 to 350, so (310, 310) is inside
    // and still finds nothing.
    auto stray = CreateUIObject("Stray", nullptr, {{300, 300}, {50, 50}, {0, 0}, {0, 0}});
    stray->AddComponent<Image>();
    EXPECT_EQ(TopAt({50, 50}), "OnPopup");
    EXPECT_EQ(TopAt({150, 150}), "OnMain");
    EXPECT_EQ(TopAt({310, 310}), "none");
}

TEST_F(HitTestTest, CollidersAreHitOnlyWithAPhysicsRaycasterNearestFirstAndBeneathTheUi) {
    using Tamsel::Physics::Testing::ScreenBox;
    ScreenBox("Far", {0, 0, 400, 400}, 10);
    ScreenBox("Near", {200, 200, 100, 100}, 2);
    Element("Panel", {0, 0}, {100, 100});
    EXPECT_EQ(TopAt({250, 250}), "none");

    // From here on the boxes can be hit. (250, 250) lies in both and goes to the one at depth 2,
    // (150, 150) only in Far, and (50, 50) in Far and Panel, where the UI wins.
    auto camera = Tamsel::Physics::Testing::PixelCamera();
    EXPECT_EQ(TopAt({250, 250}), "Near");
    EXPECT_EQ(TopAt({150, 150}), "Far");
    EXPECT_EQ(TopAt({50, 50}), "Panel");
    camera->set_enabled(false);
    EXPECT_EQ(TopAt({250, 250}), "none");
}

struct PlacementCase {
    const char* name;
    Placement parent;
    Placement child;
    Rect expected;
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its name.
void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class RectTransformTest : public ::testing::TestWithParam<PlacementCase> {
protected:
    Tamsel::Engine::Engine engine;
};

// The child's corner is the parent's corner plus parent size times anchor, plus the offset, less
// child size times pivot. For "centred", whose anchor and pivot default to one half, x is 100 +
// 200 * 0.5 + 0 - 20 * 0.5 = 190. For the top-left case y is 50 + 100 + 0 - 10 = 140, and its
// width of 500 is not cut to the parent's 200.
TEST_P(RectTransformTest, ChildRectFollowsParentAnchorAndOwnPivot) {
    const auto& c = GetParam();
    auto parent = CreateUIObject("Parent", nullptr, c.parent);
    auto child = CreateUIObject("Child", parent, c.child);
    const Rect r = child->GetComponent<UIRect>()->screenRect();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Placements, RectTransformTest,
    ::testing::Values(
        // Parent 200x100 with its corner at (100, 50).
        PlacementCase{"centred", {{100, 50}, {200, 100}, {0, 0}, {0, 0}}, {{0, 0}, {20, 10}}, {190, 95, 20, 10}},
        PlacementCase{"cornerPivotOffset",
                      {{100, 50}, {200, 100}, {0, 0}, {0, 0}},
                      {{5, 6}, {20, 10}, {0, 0}, {0, 0}},
                      {105, 56, 20, 10}},
        PlacementCase{"topLeftAnchorPivotTopLeft",
                      {{100, 50}, {200, 100}, {0, 0}, {0, 0}},
                      {{-30, 0}, {500, 10}, {0, 1}, {0, 1}},
                      {70, 140, 500, 10}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Tamsel::UI::Testing
