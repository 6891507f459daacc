// The bone-scale compensation test: the stand-in made and followed in the frame isWorking
// turns on, the child back under its bone (without a follow step) in the frame it turns off,
// a bone without children, a bone listed twice, and the unused axis-length compensation as
// a table.
#include <gtest/gtest.h>

#include <sstream>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "shell/devtools/TestFixBoneScale.h"
#include "tests/events/ConsoleCapture.h"

namespace {

namespace Engine = Tamsel::Engine;

void ExpectNear(const glm::vec3& got, const glm::vec3& expected, const std::string& what) {
    EXPECT_LT(glm::length(got - expected), 1e-4f)
        << what << ": got (" << got.x << ", " << got.y << ", " << got.z << "), expected (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class TestFixBoneScaleTest : public ::testing::Test {
protected:
    // root > arm (scaled, turned) > hand, and root > leaf (no children); the component on root.
    void SetUp() override {
        root = Engine::GameObject::Create("Root");
        arm = Engine::GameObject::Create("Arm");
        arm->transform().SetParent(&root->transform(), false);
        arm->transform().set_localPosition({1, 0, 0});
        arm->transform().set_localEulerAngles({0, 0, 90});
        arm->transform().set_localScale({2, 1, 1});
        hand = Engine::GameObject::Create("Hand");
        hand->transform().SetParent(&arm->transform(), false);
        hand->transform().set_localPosition({1, 0, 0});
        leaf = Engine::GameObject::Create("Leaf");
        leaf->transform().SetParent(&root->transform(), false);
        leaf->transform().set_localScale({3, 3, 3});
        // As an object template makes it: the list is set before the component wakes.
        root->SetActive(false);
        fix = root->AddComponent<TestFixBoneScale>();
        fix->boneTrs = {{arm->transform().shared(), {}}, {leaf->transform().shared(), {}}};
        root->SetActive(true);
    }
    void Frame() { engine.Step(1.0f / 30); }
    Engine::Transform& Clone(const char* name) {
        auto found = root->transform().Find(name);
        EXPECT_TRUE(found) << name;
        return found->transform();
    }

    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> root, arm, hand, leaf;
    std::shared_ptr<TestFixBoneScale> fix;
};

TEST_F(TestFixBoneScaleTest, StandInFollowsTheBoneWhileWorking) {
    EXPECT_EQ(fix->boneTrs[0].initScale, glm::vec3(2, 1, 1));
    EXPECT_EQ(fix->boneTrs[1].initScale, glm::vec3(3, 3, 3));
    Frame();
    EXPECT_EQ(root->transform().childCount(), 2);  // nothing before isWorking

    fix->isWorking = true;
    Frame();
    EXPECT_TRUE(fix->_preWorking);
    Engine::Transform& armClone = Clone("Arm_Clone");
    EXPECT_EQ(armClone.localScale(), glm::vec3(1));
    EXPECT_EQ(armClone.localRotation(), arm->transform().localRotation());
    EXPECT_EQ(hand->transform().parent(), armClone.gameObject().shared_from_this());
    EXPECT_EQ(hand->transform().localScale(), glm::vec3(2, 1, 1));
    // The follow step ran in the same frame: the hand sits where the bone's frame puts its local position.
    ExpectNear(hand->transform().position(), arm->transform().TransformPoint(hand->transform().localPosition()),
               "after the first frame");
    EXPECT_EQ(arm->transform().childCount(), 0);

    // A bone without children gets a stand-in and nothing moves under it.
    Engine::Transform& leafClone = Clone("Leaf_Clone");
    EXPECT_EQ(leafClone.childCount(), 0);
    EXPECT_EQ(fix->boneCloneDic.size(), 2u);

    // The bone moves (as an animation would): the stand-in follows on the next frame.
    arm->transform().set_localPosition({1, 2, 0});
    Frame();
    ExpectNear(hand->transform().position(), arm->transform().TransformPoint(hand->transform().localPosition()),
               "after the bone moved");

    // Turning off: the hand goes back under its bone with its world pose, without a follow step.
    const glm::vec3 handWorld = hand->transform().position();
    const glm::vec3 cloneLocal = armClone.localPosition();
    arm->transform().set_localPosition({5, 5, 0});
    fix->isWorking = false;
    Frame();
    EXPECT_FALSE(fix->_preWorking);
    EXPECT_EQ(hand->transform().parent(), arm);
    EXPECT_EQ(armClone.localPosition(), cloneLocal);  // not followed in the frame it turned off
    ExpectNear(hand->transform().position(), handWorld, "world pose kept");
    EXPECT_TRUE(fix->boneCloneDic.empty());
}

TEST_F(TestFixBoneScaleTest, ABoneListedTwiceGetsOneStandIn) {
    fix->boneTrs.push_back({arm->transform().shared(), {}});
    fix->isWorking = true;
    Frame();
    EXPECT_EQ(fix->boneCloneDic.size(), 2u);
    int clones = 0;
    for (const auto& child : root->transform().children()) clones += child->name() == "Arm_Clone";
    EXPECT_EQ(clones, 1);
    ExpectNear(hand->transform().position(), arm->transform().TransformPoint(hand->transform().localPosition()),
               "followed once");
    fix->isWorking = false;
    Frame();
    EXPECT_EQ(hand->transform().parent(), arm);
}

TEST_F(TestFixBoneScaleTest, AxisLengthCompensation) {
    struct Case {
        const char* name;
        glm::vec3 boneScale, childEuler;
        glm::vec3 logged;  // the three lengths, written "x:y:z"
        glm::vec3 childScale;
    };
    const Case cases[] = {
        {"unturned child", {2, 1, 1}, {0, 0, 0}, {2, 1, 1}, {1, 1, 1}},
        {"child turned about z", {2, 1, 1}, {0, 0, 90}, {1, 2, 1}, {2, 0.5f, 1}},
        {"child turned about y", {1, 1, 4}, {0, 90, 0}, {4, 1, 1}, {0.25f, 1, 4}},
        {"uniform", {3, 3, 3}, {0, 45, 0}, {3, 3, 3}, {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tamsel::Testing::ConsoleCapture console;
        arm->transform().set_localScale(c.boneScale);
        hand->transform().set_localEulerAngles(c.childEuler);
        fix->CalculateBoneRot(fix->boneTrs[0]);
        ASSERT_EQ(console.lines.size(), 1u);
        EXPECT_EQ(console.lines[0].first, Engine::LogType::Error);
        glm::vec3 logged{0};
        char colon1 = 0, colon2 = 0;
        std::istringstream(console.lines[0].second) >> logged.x >> colon1 >> logged.y >> colon2 >> logged.z;
        EXPECT_EQ(std::string() + colon1 + colon2, "::") << console.lines[0].second;
        ExpectNear(logged, c.logged, "logged lengths");
        ExpectNear(hand->transform().localScale(), c.childScale, "child scale");
    }
    Tamsel::Testing::ConsoleCapture console;
    fix->CalculateBoneRot(fix->boneTrs[1]);  // no child: nothing
    EXPECT_TRUE(console.lines.empty());
}

}  // namespace
