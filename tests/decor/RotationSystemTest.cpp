// Turning objects: the steady turn per fixed step and the smoothed swing between two angles.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Rotation.h"
#include "room/render/RotationSystem.h"

namespace Tamsel {
namespace {
using Engine::Euler;
using Engine::GameObject;

// The angle between two rotations, in degrees.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(1.0f, d)) * Engine::Mathf::Rad2Deg;
}

// An object under a parent turned 90 degrees about z, itself turned 30 degrees about x.
class RotationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = GameObject::Create("Parent");
        parent->transform().set_rotation(Euler(0, 0, 90));
        object = GameObject::Create("Deco");
        object->SetParent(parent);
        object->transform().set_localRotation(Euler(30, 0, 0));
    }
    Engine::Engine engine;
    std::shared_ptr<GameObject> parent, object;
};

TEST_F(RotationSystemTest, ASimpleTurnIsSpeedTimesTheFixedStepPerFrameWhateverTheFrameTime) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "own space" : "world space");
        object->transform().set_localRotation(Euler(30, 0, 0));
        const glm::quat start = object->transform().rotation();
        auto turner = object->AddComponent<RotationSystem>();
        turner->simpleRotation = true;
        turner->axis = RotateAxis::Y;
        turner->local = local;
        const float frames[] = {1.0f / 30, 1.0f / 60, 0.1f, 0.25f};
        int n = 0;
        for (float dt : frames) {
            engine.Step(dt);
            ++n;
            // 30 degrees a second of fixed steps of 0.02 s: 0.6 degrees a frame.
            const glm::quat turn = Engine::AngleAxis(0.6f * n, {0, 1, 0});
            const glm::quat want = local ? start * turn : turn * start;
            EXPECT_LT(AngleBetween(object->transform().rotation(), want), 1e-3f) << "frame " << n;
        }
        // The two spaces differ here: the own y axis is not the world's.
        const glm::quat other =
            local ? Engine::AngleAxis(0.6f * n, {0, 1, 0}) * start : start * Engine::AngleAxis(0.6f * n, {0, 1, 0});
        EXPECT_GT(AngleBetween(object->transform().rotation(), other), 0.5f);
        Engine::DestroyImmediate(std::static_pointer_cast<Engine::Component>(turner));
    }
}

TEST_F(RotationSystemTest, TheWorldSwingAboutZReversesAt180AndMinus180) {
    auto root = GameObject::Create("Swing");
    auto swing = root->AddComponent<RotationSystem>();
    swing->axis = RotateAxis::Z;  // world space, the defaults
    float previous = 0;
    std::vector<bool> reversedWhilePositive;
    for (int frame = 1; frame <= 2000 && reversedWhilePositive.size() < 3; ++frame) {
        const bool wasPositive = swing->positiveDirection;
        engine.Step(1.0f / 30.0f);
        const float a = swing->curRotVector.z;
        if (frame == 1) {
            EXPECT_GT(a, 0.0f) << "the first move is toward 181";
        }
        // Never past the bound plus the stop margin.
        EXPECT_LT(a, 181.0f) << "frame " << frame;
        EXPECT_GT(a, -181.0f) << "frame " << frame;
        if (swing->positiveDirection != wasPositive) {
            reversedWhilePositive.push_back(wasPositive);
            // It turns back on the first frame at or beyond the bound.
            if (wasPositive) {
                EXPECT_GE(a, 180.0f) << "frame " << frame;
                EXPECT_LT(previous, 180.0f) << "frame " << frame;
            } else {
                EXPECT_LE(a, -180.0f) << "frame " << frame;
                EXPECT_GT(previous, -180.0f) << "frame " << frame;
            }
        }
        previous = a;
        // The angles are written into the world Euler angles, read back in [0, 360).
        const float written = root->transform().eulerAngles().z;
        EXPECT_NEAR(Engine::Mathf::Repeat(written - a + 180.0f, 360.0f) - 180.0f, 0.0f, 2e-3f) << "frame " << frame;
    }
    EXPECT_EQ(reversedWhilePositive, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(swing->positiveDirection);
}

TEST_F(RotationSystemTest, AWorldSwingIsWrittenInWorldAnglesAndALocalOneInTheParentsSpace) {
    object->SetActive(false);  // fields set before the component is created
    auto swing = object->AddComponent<RotationSystem>();
    swing->axis = RotateAxis::Y;
    swing->startRotVector = {0, 10, 0};
    object->SetActive(true);
    EXPECT_EQ(swing->curRotVector, glm::vec3(0, 10, 0));
    engine.Step(0.1f);
    const float a = swing->curRotVector.y;
    EXPECT_GT(a, 10.0f);
    EXPECT_LT(AngleBetween(object->transform().rotation(), Euler(0, a, 0)), 1e-3f);

    swing->local = true;
    engine.Step(0.1f);
    const float b = swing->curRotVector.y;
    EXPECT_GT(b, a);
    EXPECT_LT(AngleBetween(object->transform().localRotation(), Euler(0, b, 0)), 1e-3f);
    EXPECT_LT(AngleBetween(object->transform().rotation(), Euler(0, 0, 90) * Euler(0, b, 0)), 1e-3f);
}

}  // namespace
}  // namespace Tamsel
