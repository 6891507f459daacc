// The snapping scroll list: its set-up, the snap's index and position as a table, the change
// report after a drag, and Align.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/PointerTimeline.h"
#include "platform/ui/UIObjects.h"
#include "shell/ui/AutoAlignScrollRect.h"

namespace {

using Tamsel::AutoAlignScrollRect;
namespace Engine = Tamsel::Engine;
namespace UI = Tamsel::UI;

class AutoAlignScrollRectTest : public ::testing::Test {
protected:
    // A list as an object template makes it: the fields are set before the component wakes.
    void Make(float contentWidth, float anchoredX, int items = 5) {
        canvas = UI::CreateCanvas("Canvas", {400, 400});
        auto list = UI::CreateUIObject("List", canvas, {{0, 0}, {400, 200}, {0, 0}, {0, 0}});
        list->AddComponent<UI::Image>();
        auto contentObject =
            UI::CreateUIObject("Content", list, {{anchoredX, 0}, {contentWidth, 100}, {0, 1}, {0.5f, 1}});
        for (int i = 0; i < items; ++i) UI::CreateUIObject("Item" + std::to_string(i), contentObject, {});
        content = contentObject->GetComponent<UI::UIRect>();
        list->SetActive(false);
        scroll = list->AddComponent<AutoAlignScrollRect>();
        scroll->content = content;
        scroll->OnCenterItemChanged = [this](int from, int to) { changes.push_back({from, to}); };
        list->SetActive(true);
    }
    void EndOfFrame() { engine.Step(1.0f / 30); }
    // A horizontal drag across the list at y 100, from x `from` to x `to`, ending with this frame.
    void Drag(UI::PointerRouter& router, float from, float to) {
        const int frame = Engine::Time::frameCount() + 1;
        UI::PointerTimeline timeline(engine, router);
        timeline.Down(frame, {from, 100});
        for (int i = 1; i <= 4; ++i) timeline.Move(frame + i, {from + (to - from) * static_cast<float>(i) / 4, 100});
        timeline.Up(frame + 5, {to, 100});
        timeline.RunTo(frame + 5);
    }

    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> canvas;
    std::shared_ptr<UI::UIRect> content;
    std::shared_ptr<AutoAlignScrollRect> scroll;
    std::vector<std::pair<int, int>> changes;
};

TEST_F(AutoAlignScrollRectTest, SetUpMakesAHorizontalListWithAFittedContent) {
    Make(500, 0);
    EXPECT_EQ(scroll->movementType, UI::ScrollView::MovementType::Unrestricted);
    EXPECT_TRUE(scroll->horizontal);
    EXPECT_FALSE(scroll->vertical);
    EXPECT_FALSE(scroll->inertia);
    EXPECT_EQ(content->pivot, glm::vec2(0, 1));
    auto fitter = content->GetComponent<UI::ContentSizeFitter>();
    ASSERT_NE(fitter, nullptr);
    EXPECT_EQ(fitter->horizontalFit, UI::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_EQ(fitter->verticalFit, UI::ContentSizeFitter::FitMode::Unconstrained);
    EXPECT_EQ(content->gameObject()->GetComponents<UI::ContentSizeFitter>().size(), 1u);

    EXPECT_EQ(scroll->contentCount(), 5);
    content->gameObject()->transform().GetChild(1)->SetActive(false);
    EXPECT_EQ(scroll->contentCount(), 4);
}

TEST_F(AutoAlignScrollRectTest, SnapsTheItemUnderTheCentrePoint) {
    struct Case {
        float centre, contentWidth, anchoredX;
        int index;
        float snappedX;
    };
    const Case cases[] = {
        {0, 500, -260, 2, -250},  {0, 500, -900, 4, -450}, {0, 500, 30, 0, -50},
        {0, 500, -99, 0, -50},    {0, 500, -100, 1, -150}, {200, 500, 0, 2, -250},
        {0, 550, -1000, 4, -450}, {0, 60, -20, -1, 50},    {0, 0, 0, -1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << " width " << c.contentWidth << " x "
                                        << c.anchoredX);
        Make(c.contentWidth, c.anchoredX);
        scroll->horizontalCenterPoint = c.centre;
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.anchoredX);  // not before the end of the frame
        EndOfFrame();
        EXPECT_EQ(scroll->curCenterItemIdx, c.index);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, c.snappedX);
        EXPECT_TRUE(changes.empty());  // the refresh on enable tells nobody
        Engine::DestroyImmediate(canvas);
    }
}

TEST_F(AutoAlignScrollRectTest, DragEndSnapsAndReportsTheChange) {
    Make(500, 0);
    auto router = Engine::GameObject::Create("PointerRouter")->AddComponent<UI::PointerRouter>();
    EndOfFrame();
    ASSERT_EQ(scroll->curCenterItemIdx, 0);
    ASSERT_FLOAT_EQ(content->anchoredPosition.x, -50);

    // Dragged 210 to the left: the content's x goes from -50 to -260, which is item 2.
    Drag(*router, 300, 90);
    EXPECT_EQ(scroll->curCenterItemIdx, 2);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -250);
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}}));

    // A drag that ends on the same item tells nobody.
    Drag(*router, 300, 280);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -250);
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(AutoAlignScrollRectTest, AlignPlacesAtOnceWithoutReport) {
    Make(500, 0);
    EndOfFrame();
    const int cases[][2] = {{3, 3}, {-2, 0}, {9, 4}};
    for (const auto& c : cases) {
        scroll->Align(c[0]);
        EXPECT_EQ(scroll->curCenterItemIdx, c[1]);
        EXPECT_FLOAT_EQ(content->anchoredPosition.x, -100 * (c[1] + 0.5f));
    }
    EXPECT_TRUE(changes.empty());

    // Refresh with the check reports a change made by a move of the content.
    content->anchoredPosition.x = -120;
    scroll->Refresh(true);
    EndOfFrame();
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{4, 1}}));

    // Items of no width cannot be measured: nothing moves.
    scroll->contentItemSize = {0, 100};
    content->anchoredPosition.x = -333;
    scroll->Align(2);
    scroll->Refresh(true);
    EndOfFrame();
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, -333);
    EXPECT_EQ(scroll->curCenterItemIdx, 1);
}

}  // namespace
