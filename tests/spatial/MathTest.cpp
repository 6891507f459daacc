// The float compare, Euler angles, rotation order and pose matrices.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/Mathf.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;

TEST(Mathf, SubnormalsSurviveInThisBuild) {
    // The compare near 0 needs them; a fast-math or flush-to-zero build would lose them.
    EXPECT_TRUE(Mathf::SubnormalsPreserved());
    volatile float eps = Mathf::Epsilon;
    EXPECT_GT(eps * 8.0f, 0.0f);
    EXPECT_EQ(Mathf::Epsilon, std::numeric_limits<float>::denorm_min());
}

TEST(Mathf, ApproximatelyFollowsTheRelativeAndSubnormalBounds) {
    const float e = Mathf::Epsilon;
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.0f, 0.0f, true},           {0.0f, -0.0f, true},
        {0.0f, 7 * e, true},          {0.0f, 8 * e, false},  // the bound itself is outside
        {0.0f, -8 * e, false},        {0.0f, 1e-30f, false},
        {1.0f, 1.0f + 1e-6f, true},    // 1.00000095: inside one millionth of 1.00000095
        {1.0f, 1.0f - 1e-6f, false},   // 0.99999899: 1.01e-6 away, outside one millionth of 1
        {1.0f, 0.99999904632f, true},  // 1 - 2^-20
        {1000.0f, 1000.0009f, true},  {1000.0f, 1000.002f, false},
        {-1.0f, 1.0f, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

TEST(Mathf, SmoothDampFollowsTheCriticallyDampedApproximation) {
    // One step of 0.1 s from 0 toward 10 over 1 s: omega 2, x 0.2, decay 1 / 1.22108.
    float velocity = 0;
    const float first = Mathf::SmoothDamp(0, 10, velocity, 1, std::numeric_limits<float>::infinity(), 0.1f);
    EXPECT_NEAR(first, 10 - 12 / 1.22108f, 1e-5f);
    EXPECT_NEAR(velocity, 4 / 1.22108f, 1e-5f);

    // It closes in without passing the target, and settles on it.
    float value = first;
    for (int i = 0; i < 200; ++i) {
        const float next = Mathf::SmoothDamp(value, 10, velocity, 1, std::numeric_limits<float>::infinity(), 0.1f);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 10.0f);
        value = next;
    }
    EXPECT_NEAR(value, 10.0f, 1e-4f);

    // The speed limit caps the step toward the target at maxSpeed x smoothTime.
    velocity = 0;
    float unlimited = 0;
    const float capped = Mathf::SmoothDamp(0, 1000, velocity, 1, 5, 0.1f);
    EXPECT_NEAR(capped, Mathf::SmoothDamp(0, 5, unlimited, 1, 1000, 0.1f), 1e-5f);
    EXPECT_NEAR(velocity, unlimited, 1e-5f);

    // A step that would pass the target stops on it with no velocity left; a frame of no time
    // on the target leaves a number, not NaN.
    velocity = 100;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10, velocity, 1, std::numeric_limits<float>::infinity(), 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    velocity = -3;
    EXPECT_EQ(Mathf::SmoothDamp(10, 10, velocity, 1, std::numeric_limits<float>::infinity(), 0), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
    // A smoothing time of 0 counts as 0.0001 s: all but on the target in one step.
    velocity = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 1, velocity, 0, std::numeric_limits<float>::infinity(), 0.1f), 1.0f, 1e-5f);
}

TEST(Rotation, EulerAnglesRoundTripIntoZeroTo360) {
    struct Case {
        glm::vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{90, 30, 0}, {90, 30, 0}},  // at the pole z is 0 and y carries the turn
        {{270, 30, 0}, {270, 30, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 30, 20}, {90, 10, 0}},    // y - z at x = 90
        {{270, 30, 20}, {270, 50, 0}},  // y + z at x = 270
        {{405, -30, 730}, {45, 330, 10}},
        {{-0.0f, -0.0f, -0.0f}, {0, 0, 0}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{0, 360, 0}, {0, 0, 0}},
        {{45, 0, 359.5f}, {45, 0, 359.5f}},
    };
    for (const auto& c : cases) {
        const glm::vec3 read = EulerAngles(Euler(c.in));
        EXPECT_TRUE(Near(read, c.out, 2e-3f)) << "from (" << c.in.x << ", " << c.in.y << ", " << c.in.z << ")";
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            EXPECT_FALSE(std::signbit(read[i]));
        }
        EXPECT_TRUE(SameRotation(Euler(read), Euler(c.in)));
    }
}

TEST(Rotation, EulerAppliesZThenXThenY) {
    // Up turned by X(90) points forward, then Y(90) takes forward to the right; had Y come
    // first, up would end forward.
    EXPECT_TRUE(Near(Euler(90, 90, 0) * glm::vec3(0, 1, 0), {1, 0, 0}));
    // Left-handed: +90 about y takes forward to the right, +90 about x takes it down.
    EXPECT_TRUE(Near(Euler(0, 90, 0) * glm::vec3(0, 0, 1), {1, 0, 0}));
    EXPECT_TRUE(Near(Euler(90, 0, 0) * glm::vec3(0, 0, 1), {0, -1, 0}));
    EXPECT_TRUE(Near(Euler(0, 0, 90) * glm::vec3(1, 0, 0), {0, 1, 0}));
    EXPECT_TRUE(SameRotation(Euler(10, 20, 30), Euler(0, 20, 0) * Euler(10, 0, 0) * Euler(0, 0, 30)));
}

TEST(Rotation, ProductTurnsByTheRightFactorFirst) {
    const glm::quat q1 = AngleAxis(90, {0, 1, 0}), q2 = AngleAxis(90, {1, 0, 0});
    const glm::vec3 v(0, 1, 0);
    EXPECT_TRUE(Near((q1 * q2) * v, q1 * (q2 * v)));
    EXPECT_TRUE(Near((q1 * q2) * v, {1, 0, 0}));
    EXPECT_TRUE(Near((q2 * q1) * v, {0, 0, 1}));
}

TEST(Rotation, LookAndFromToRotations) {
    EXPECT_TRUE(SameRotation(LookRotation({1, 0, 0}), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 1}), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(SameRotation(LookRotation({0, 0, 0}), glm::quat(1, 0, 0, 0)));
    EXPECT_TRUE(Near(LookRotation({0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}));  // up along forward
    EXPECT_TRUE(Near(FromToRotation({0, 0, 1}, {0, 1, 0}) * glm::vec3(0, 0, 1), {0, 1, 0}));
    EXPECT_TRUE(Near(FromToRotation({0, 0, 1}, {0, 0, -1}) * glm::vec3(0, 0, 1), {0, 0, -1}));
    EXPECT_NEAR(Angle(Euler(0, 30, 0), Euler(0, 90, 0)), 60.0f, 1e-3f);
}

TEST(Pose, MatrixGivesBackTranslationRotationAndScale) {
    const glm::vec3 p(1, -2, 3), s(2, 0.5f, 3);
    const glm::quat r = Euler(20, 130, -40);
    const glm::mat4 m = TRS(p, r, s);
    EXPECT_TRUE(Near(MatrixPosition(m), p));
    EXPECT_TRUE(SameRotation(MatrixRotation(m), r));
    EXPECT_TRUE(Near(MatrixScale(m), s));
    EXPECT_TRUE(Near(MultiplyPoint(m, {1, 0, 0}), p + r * glm::vec3(2, 0, 0)));
    EXPECT_TRUE(Near(MultiplyVector(m, {0, 1, 0}), r * glm::vec3(0, 0.5f, 0)));
    EXPECT_TRUE(IsFinite(m));
    glm::mat4 bad = m;
    bad[1][2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(IsFinite(bad));
}

}  // namespace
}  // namespace Tamsel::Engine
