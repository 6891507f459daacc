// Render queues by depth, the order setters, 3-D labels among transparent draws and the fog
// setter's restore orders.
#include <gtest/gtest.h>

#include "platform/render/TextLabel.h"
#include "room/render/CustomRenderQueue.h"
#include "room/render/FogSetter.h"
#include "room/render/OrderSetters.h"
#include "tests/room/render/RoomRenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

class RenderOrderTest : public RoomRenderFixture {
protected:
    // An object with its own CustomRenderQueue over `renderers` renderers (the object's and
    // its children's), at depth z in front of the camera (which looks along +z from z = -5).
    std::shared_ptr<CustomRenderQueue> Registered(float depth, int renderers = 1) {
        auto go = Quad(MaterialOf("Unlit/Transparent", {1, 1, 1, 0.5f}), {0, 0, depth - 5});
        auto queue = go->AddComponent<CustomRenderQueue>();
        queue->renders = {go->GetComponent<Engine::MeshRenderer>()};
        for (int i = 1; i < renderers; ++i) {
            auto child = Quad(MaterialOf("Unlit/Transparent", {1, 1, 1, 0.5f}), {0, 0, depth - 5});
            child->transform().SetParent(&go->transform());
            queue->renders.push_back(child->GetComponent<Engine::MeshRenderer>());
        }
        return queue;
    }
    std::shared_ptr<CustomRenderQueueMgr> Manager() {
        auto mgr = CustomRenderQueueMgr::Instance();
        mgr->SetCamera(camera);
        return mgr;
    }
};

TEST_F(RenderOrderTest, TheFarthestObjectGetsTheFirstQueuesAndEachNextOneTenMore) {
    auto near = Registered(5), far = Registered(20, 2), middle = Registered(10);
    auto mgr = Manager();
    engine.Step(1.0f / 30.0f);  // Start fills the material lists; the manager orders
    mgr->Reorder();
    ASSERT_EQ(far->matList.size(), 2u);
    EXPECT_EQ(far->matList[0]->renderQueue, 3100);
    EXPECT_EQ(far->matList[1]->renderQueue, 3101);
    EXPECT_EQ(middle->matList[0]->renderQueue, 3110);
    EXPECT_EQ(near->matList[0]->renderQueue, 3120);
    // The renderer's own copies are the ones ordered, not the shared materials.
    EXPECT_EQ(far->renders[0]->sharedMaterials()[0], far->matList[0]);

    mgr->Add(near);  // a second registration keeps one entry
    EXPECT_EQ(mgr->dataList.size(), 3u);
    // Disabled and enabled again: at the end of the list until the next sort.
    far->set_enabled(false);
    EXPECT_EQ(mgr->dataList.size(), 2u);
    EXPECT_EQ(mgr->pool.size(), 1u);
    far->set_enabled(true);
    EXPECT_EQ(mgr->pool.size(), 0u);
    ASSERT_EQ(mgr->dataList.size(), 3u);
    EXPECT_EQ(mgr->dataList.back()->renderQueue, far);
    mgr->Reorder();
    EXPECT_EQ(mgr->dataList.front()->renderQueue, far);
    Engine::Engine::Current().DestroyImmediate(middle->gameObject());
    EXPECT_EQ(mgr->dataList.size(), 2u);
}

TEST_F(RenderOrderTest, WithoutACameraTheManagerOrdersNothing) {
    auto queue = Registered(5);
    engine.Step(1.0f / 30.0f);
    auto mgr = CustomRenderQueueMgr::Instance();
    mgr->SetCamera(nullptr);
    mgr->Reorder();
    EXPECT_EQ(queue->matList[0]->renderQueue, -1);
    queue->SetRenderQueue(3110);
    EXPECT_EQ(queue->matList[0]->renderQueue, 3110);
}

TEST_F(RenderOrderTest, OrderSettersSetTheLayerAndOrderOfTheirRendererOrLabel) {
    const int front = Engine::SortingLayer::Add("Front");
    auto quad = Quad(MaterialOf("Unlit", {1, 1, 1, 1}), {0, 0, 0});
    auto setter = quad->AddComponent<MeshRendererOrderSetter>();
    setter->set_enabled(false);
    setter->sortingLayerName = "Front";
    setter->order = 7;
    setter->set_enabled(true);
    auto renderer = quad->GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->sortingLayerID, front);
    EXPECT_EQ(renderer->sortingOrder, 7);

    auto labelObject = Engine::GameObject::Create("Label");
    auto label = labelObject->AddComponent<Render::TextMeshPro>();
    auto tmpSetter = labelObject->AddComponent<TMPRendererOrderSetter>();
    tmpSetter->set_enabled(false);
    tmpSetter->sortingLayerID = front;
    tmpSetter->order = 3;
    tmpSetter->set_enabled(true);
    EXPECT_EQ(label->sortingLayerID, front);
    EXPECT_EQ(label->sortingOrder, 3);

    ConsoleLines console;
    Engine::GameObject::Create("Bare")->AddComponent<MeshRendererOrderSetter>();
    Engine::GameObject::Create("Bare")->AddComponent<TMPRendererOrderSetter>();
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(RenderOrderTest, ALabelIsDrawnAmongTransparentDrawsByItsLayerAndOrder) {
    auto labelObject = Engine::GameObject::Create("Label");
    labelObject->transform().set_position({0, 0, 1});  // behind the pane
    auto label = labelObject->AddComponent<Render::TextMeshPro>();
    label->text = "AB\nCD";
    label->fontSize = 10;
    label->lineSpacing = 50;
    label->color = {1, 0, 0, 1};
    EXPECT_EQ(label->lineCount(), 2);
    EXPECT_FLOAT_EQ(label->preferredWidth(), 1.0f);   // two characters of half a unit
    EXPECT_FLOAT_EQ(label->preferredHeight(), 2.5f);  // two lines and half a line between
    Quad(MaterialOf("Unlit/Transparent", {0, 0, 1, 1}), {0, 0, 0});
    // The label is farther: the pane draws over it.
    EXPECT_TRUE(PixelNear(Draw(), 16, 26, {0, 0, 255, 255}));
    label->sortingOrder = 1;
    EXPECT_TRUE(PixelNear(Draw(), 16, 26, {255, 0, 0, 255}));
    EXPECT_TRUE(PixelNear(Draw(), 16, 16, {0, 0, 255, 255}));  // the gap between the lines
    label->text = "";
    EXPECT_TRUE(PixelNear(Draw(), 16, 26, {0, 0, 255, 255}));
}

TEST_F(RenderOrderTest, AFogSetterFogsWhileItLivesAndPutsTheEarlierFogBack) {
    Render::RenderSettings::fog = false;
    Render::RenderSettings::fogMode = Render::FogMode::Exponential;
    auto first = Engine::GameObject::Create("Fog")->AddComponent<FogSetter>();
    engine.Step(1.0f / 30.0f);
    EXPECT_TRUE(first->hasChangedFogSetting);
    EXPECT_TRUE(Render::RenderSettings::fog);
    EXPECT_EQ(Render::RenderSettings::fogMode, Render::FogMode::Linear);
    EXPECT_EQ(Render::RenderSettings::fogColor, glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(Render::RenderSettings::fogStartDistance, 0);
    EXPECT_EQ(Render::RenderSettings::fogEndDistance, 300);
    EXPECT_FLOAT_EQ(Render::RenderSettings::fogDensity, 0.01f);
    Engine::Engine::Current().DestroyImmediate(first->gameObject());
    EXPECT_FALSE(Render::RenderSettings::fog);
    EXPECT_EQ(Render::RenderSettings::fogMode, Render::FogMode::Exponential);

    // Two setters: reverse order restores the fog from before both; creation order leaves
    // the first one's fog, which the later one had saved.
    for (bool reverse : {true, false}) {
        Render::RenderSettings::Reset();
        auto a = Engine::GameObject::Create("A")->AddComponent<FogSetter>();
        a->endDis = 100;
        engine.Step(1.0f / 30.0f);
        auto b = Engine::GameObject::Create("B")->AddComponent<FogSetter>();
        b->endDis = 50;
        engine.Step(1.0f / 30.0f);
        EXPECT_EQ(Render::RenderSettings::fogEndDistance, 50);
        auto& e = Engine::Engine::Current();
        if (reverse) {
            e.DestroyImmediate(b->gameObject());
            e.DestroyImmediate(a->gameObject());
            EXPECT_FALSE(Render::RenderSettings::fog);
            EXPECT_EQ(Render::RenderSettings::fogEndDistance, 300);
        } else {
            e.DestroyImmediate(a->gameObject());
            e.DestroyImmediate(b->gameObject());
            EXPECT_TRUE(Render::RenderSettings::fog);
            EXPECT_EQ(Render::RenderSettings::fogEndDistance, 100);
        }
    }

    Render::RenderSettings::Reset();
    Render::RenderSettings::fog = true;
    auto off = Engine::GameObject::Create("Off")->AddComponent<FogSetter>();
    off->fogEnable = false;
    engine.Step(1.0f / 30.0f);
    Engine::Engine::Current().DestroyImmediate(off->gameObject());
    EXPECT_TRUE(Render::RenderSettings::fog);  // never switched off
    EXPECT_FALSE(off->hasChangedFogSetting);
}

}  // namespace
}  // namespace Tamsel::Testing
