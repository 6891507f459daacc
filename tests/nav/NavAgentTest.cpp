// Navigation agents on a stepped clock: a floor of walkable areas, an agent walking on it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/catalog/ObjectTemplate.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavWalkableArea.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Nav {
namespace {

using Engine::GameObject;
using ::testing::HasSubstr;

// Steps a navigation agent over flat walkable areas and checks its paths, speed, turning and
// refusals. The fixture puts a 10 x 10 floor and an agent at the origin. A test sets a
// destination, which settles the end and status of the path at once; the next engine step takes
// the path up and starts moving the avatar. Expected values follow from the fixed frame time, so
// changing it alters the tests that count frames. The last test reads the same components from a
// scene description.
constexpr float kFrame = 1.0f / 30.0f;

float Distance(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b); }

class NavTest : public ::testing::Test {
protected:
    // Nothing sets the avatar's position or rotation, so each test starts at (0, 0, 0), facing +z,
    // with the agent's default speeds.
    NavTest() {
        floor = GameObject::Create("Floor");
        auto area = floor->AddComponent<NavWalkableArea>();
        area->size = {10, 10};  // x and z from -5 to 5, at height 0
        avatar = GameObject::Create("Avatar");
        agent = avatar->AddComponent<NavMeshAgent>();
    }

    // Steps until the agent stands (no path pending, nothing left to walk) or the frames run out.
    int WalkUntilArrived(int maxFrames = 3000, float dt = kFrame) {
        // Steps before it looks, so a destination set just before is taken up first. Returns the
        // number of steps taken, counted from 1, or -1 if the limit is reached; callers therefore
        // test for a result above 0. The small tolerance absorbs rounding when the agent halts at
        // its stopping distance.
        for (int frame = 1; frame <= maxFrames; ++frame) {
            engine.Step(dt);
            if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance + 1e-4f) return frame;
        }
        return -1;
    }

    // Declared first, so the engine exists before the objects are created and is destroyed after
    // their pointers are released.
    Engine::Engine engine;
    std::shared_ptr<GameObject> floor;
    std::shared_ptr<GameObject> avatar;
    std::shared_ptr<NavMeshAgent> agent;
};

TEST_F(NavTest, APathIsPendingUntilTheNextStepThenTheAgentArrivesExactly) {
    ASSERT_TRUE(agent->SetDestination({3, 0, 4}));
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    // While the path is pending the distance is infinite, so a check for "near enough" cannot
    // succeed before the walk has begun.
    EXPECT_EQ(agent->remainingDistance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(agent->pathEndPosition(), glm::vec3(3, 0, 4));
    EXPECT_EQ(agent->destination(), glm::vec3(3, 0, 4));
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathComplete);

    engine.Step(kFrame);
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The straight way to (3, 0, 4) is 5 long. Less than that after one step shows that the step
    // which takes up the path also moves the agent.
    EXPECT_LT(agent->remainingDistance(), 5.0f);
    EXPECT_GT(glm::length(agent->velocity()), 0.0f);

    ASSERT_GT(WalkUntilArrived(), 0);
    // Compared exactly: the last step lands on the path's end instead of stopping close to it.
    EXPECT_EQ(avatar->transform().position(), glm::vec3(3, 0, 4));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Standing still is checked one step later, because the arriving step itself still covers
    // ground.
    engine.Step(kFrame);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(avatar->transform().position(), glm::vec3(3, 0, 4));
}

TEST_F(NavTest, TheAgentStopsAtTheStoppingDistanceFromThePathEnd) {
    agent->stoppingDistance = 1.5f;
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    ASSERT_GT(WalkUntilArrived(), 0);
    // The path ends at x = 4 and the agent halts 1.5 before it, at 2.5. The remaining distance is
    // measured to the path's end, so it stays at 1.5 and does not drop to 0.
    EXPECT_NEAR(avatar->transform().position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(agent->remainingDistance(), 1.5f, 1e-4f);
    engine.StepFrames(10, kFrame);
    EXPECT_NEAR(avatar->transform().position().x, 2.5f, 1e-4f);  // it stays there
}

TEST_F(NavTest, APathEndsAtTheWalkablePointNearestTheDestination) {
    // The expected end is the destination clamped to the floor; the status is partial as soon as
    // the two differ, in height as well as sideways.
    struct Case {
        glm::vec3 destination;
        glm::vec3 end;
        NavPathStatus status;
    };
    const std::vector<Case> cases = {
        {{2, 0, -1}, {2, 0, -1}, NavPathStatus::PathComplete},
        {{8, 0, 1}, {5, 0, 1}, NavPathStatus::PathPartial},     // beyond the x edge
        {{-9, 0, 9}, {-5, 0, 5}, NavPathStatus::PathPartial},   // beyond a corner
        {{1, 3, 2}, {1, 0, 2}, NavPathStatus::PathPartial},     // above the floor: down onto it
        {{5.2f, 0, 0}, {5, 0, 0}, NavPathStatus::PathPartial},  // 0.2 beyond the edge
    };
    // No step is taken between the cases: each call replaces the pending path, and its end and
    // status are known on return. destination() keeps the point that was asked for, not the
    // clamped one.
    for (const auto& c : cases) {
        ASSERT_TRUE(agent->SetDestination(c.destination));
        EXPECT_EQ(agent->pathEndPosition(), c.end) << c.destination.x << "," << c.destination.z;
        EXPECT_EQ(agent->pathStatus(), c.status) << c.destination.x << "," << c.destination.z;
        EXPECT_EQ(agent->destination(), c.destination);
    }
}

TEST_F(NavTest, APathEndsOnTheNearestOfSeveralAreasTurnedAndMovedWithTheirObjects) {
    // A second floor, 20 to the right, turned 45 degrees: a 2 x 2 square about its centre.
    auto island = GameObject::Create("Island");
    island->transform().set_position({20, 1, 0});
    // The turn brings a corner to the right-hand side. The half diagonal of a 2 x 2 square is
    // about 1.414, so that corner is at x = 21.414, where an unturned square would end at 21.
    island->transform().set_rotation(Engine::Euler(0, 45, 0));
    island->AddComponent<NavWalkableArea>()->size = {2, 2};
    ASSERT_TRUE(agent->SetDestination({25, 1, 0}));
    // Nearest is the island's corner on its local +x +z diagonal, sqrt(2) to the right of its centre.
    EXPECT_NEAR(agent->pathEndPosition().x, 20 + std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(agent->pathEndPosition().y, 1, 1e-4f);
    EXPECT_NEAR(agent->pathEndPosition().z, 0, 1e-4f);
    // The first floor's edge is 1 away from this point, the island's nearest corner, at about x =
    // 18.586, more than 12. The choice is made by distance, not by the order in which areas were
    // added.
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    EXPECT_EQ(agent->pathEndPosition(), glm::vec3(5, 0, 0));
}

TEST_F(NavTest, AWalkTwoTenthsShortOfItsTargetEndsThereAndTheEndIsOffTheTarget) {
    // The walker asks for a point 0.2 beyond the floor's edge; the path ends on the edge.
    const glm::vec3 target(5.2f, 0, 0);
    // A point off the floor is still accepted; only the status tells that the path falls short of
    // it.
    ASSERT_TRUE(agent->SetDestination(target));
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_NEAR(Distance(avatar->transform().position(), glm::vec3(5, 0, 0)), 0, 1e-5f);
    const glm::vec3 off = target - agent->pathEndPosition();
    EXPECT_NEAR(glm::dot(off, off), 0.04f, 1e-5f);  // not below 0.01: not "at the target"
}

TEST_F(NavTest, TwentyFiveUnitsAtTenUnitsASecondWithoutBrakingAreTenTenAndFive) {
    // Raises the limit on a single step's time so that a whole second counts in full.
    engine.time().maximumDeltaTime = 1.0f;
    auto wide = floor->GetComponent<NavWalkableArea>();
    // The fixture's floor ends at x = 5, which would cut the path short of 25.
    wide->size = {100, 100};
    agent->speed = 10;
    agent->acceleration = 1000;  // up to speed within the first step
    agent->autoBraking = false;
    ASSERT_TRUE(agent->SetDestination({25, 0, 0}));
    std::vector<float> covered;
    float last = 0;
    for (int i = 0; i < 4; ++i) {
        engine.Step(1.0f);
        const float x = avatar->transform().position().x;
        covered.push_back(x - last);
        last = x;
    }
    // The third step has 5 units left and is cut to them instead of running on to x = 30; the
    // fourth finds nothing to walk.
    EXPECT_THAT(covered, ::testing::ElementsAre(10.0f, 10.0f, 5.0f, 0.0f));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavTest, AccelerationAndAutoBrakingShapeTheSpeedAlongTheWay) {
    struct Run {
        // Stays 0 if the agent does not arrive within the loop's limit, which the last check of
        // the test would catch.
        int frames = 0;
        float firstSpeed = 0;
        float maxSpeed = 0;
        float beforeLast = 0;  // in the step before the one that arrived
    };
    auto walk = [&](bool braking) {
        // Puts both runs at the same start and drops the path of the run before, so each covers
        // the same 8 units.
        agent->Warp({-4, 0, 0});
        agent->autoBraking = braking;
        agent->speed = 3.5f;
        agent->acceleration = 20;
        Run run;
        float previous = 0;
        EXPECT_TRUE(agent->SetDestination({4, 0, 0}));
        for (int frame = 1; frame < 1000; ++frame) {
            engine.Step(kFrame);
            const float v = glm::length(agent->velocity());
            // From rest, 20 units per second squared over 1/30 second gives about 0.667. At that
            // rate the limit of 3.5 is reached in the sixth frame.
            if (frame == 1) run.firstSpeed = v;
            run.maxSpeed = std::max(run.maxSpeed, v);
            if (agent->remainingDistance() < 1e-5f) {
                run.frames = frame;
                // The arriving step may be cut short by the path's end, so its own speed says
                // little about braking; the speed of the step before is kept for that.
                run.beforeLast = previous;
                break;
            }
            previous = v;
        }
        return run;
    };
    const Run braking = walk(true);
    const Run straight = walk(false);
    EXPECT_NEAR(braking.firstSpeed, 20 * kFrame, 1e-4f);  // one frame of acceleration
    EXPECT_NEAR(straight.firstSpeed, 20 * kFrame, 1e-4f);
    EXPECT_NEAR(braking.maxSpeed, 3.5f, 1e-4f);
    EXPECT_NEAR(straight.maxSpeed, 3.5f, 1e-4f);
    // Braking must have brought the speed below 2.45 by then.
    EXPECT_LT(braking.beforeLast, 0.7f * 3.5f);     // slowed down ahead of the stop
    EXPECT_NEAR(straight.beforeLast, 3.5f, 1e-4f);  // at full speed up to it
    // Over the same way, the slower approach has to cost extra frames.
    EXPECT_GT(braking.frames, straight.frames);
    EXPECT_GT(straight.frames, 0);
}

TEST_F(NavTest, TheAgentTurnsTowardItsHeadingAtItsAngularSpeed) {
    agent->angularSpeed = 90;
    // Slow enough that the agent is still under way for the whole turn: 45 frames at 0.5 units a
    // second cover only 0.75 of the 4 units.
    agent->speed = 0.5f;
    // Facing +z, walking to +x: a quarter turn at 90 degrees a second takes a second.
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    // 15 frames are half a second, so 90 degrees a second give 45.
    engine.StepFrames(15, kFrame);
    EXPECT_NEAR(avatar->transform().eulerAngles().y, 45, 0.05f);
    engine.StepFrames(15, kFrame);
    EXPECT_NEAR(avatar->transform().eulerAngles().y, 90, 0.05f);
    // Half a second more must change nothing: the turn ends at the heading and does not swing past
    // it.
    engine.StepFrames(15, kFrame);
    EXPECT_NEAR(avatar->transform().eulerAngles().y, 90, 0.05f);

    // From +x to -z is a quarter turn clockwise, to +z a quarter turn back: each the short way.
    ASSERT_TRUE(agent->SetDestination(avatar->transform().position() + glm::vec3(0, 0, -3)));
    // The heading toward -z is 180, so half a second takes the yaw from 90 to 135.
    engine.StepFrames(15, kFrame);
    EXPECT_NEAR(avatar->transform().eulerAngles().y, 135, 0.05f);
    // The small step to -x puts the new heading just below 360, at about 359.86. From 135 the
    // short way is downward, so one second ends at 45; turning upward would end at 225.
    ASSERT_TRUE(agent->SetDestination(avatar->transform().position() + glm::vec3(-0.01f, 0, 4)));
    engine.StepFrames(30, kFrame);
    EXPECT_NEAR(avatar->transform().eulerAngles().y, 45, 0.5f);
}

TEST_F(NavTest, WarpPlacesTheAgentOnTheFloorAndDropsItsPath) {
    ASSERT_TRUE(agent->SetDestination({4, 0, 4}));
    engine.StepFrames(3, kFrame);
    ASSERT_TRUE(agent->Warp({-7, 2, 1}));
    // The point is clamped as a destination is: x from -7 to -5, and the height from 2 down to the
    // floor.
    EXPECT_EQ(avatar->transform().position(), glm::vec3(-5, 0, 1));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    // Without a path the status is invalid and the distance 0, so the distance alone does not tell
    // an arrived agent from one that has no path.
    EXPECT_EQ(agent->pathStatus(), NavPathStatus::PathInvalid);
    // Further steps show that the old walk toward (4, 0, 4) is not resumed.
    engine.StepFrames(5, kFrame);
    EXPECT_EQ(avatar->transform().position(), glm::vec3(-5, 0, 1));
}

TEST_F(NavTest, AStoppedAgentKeepsItsPathAndGoesOnWhenReleased) {
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    engine.StepFrames(5, kFrame);
    // Stopping only holds the agent: velocity is 0 but the path stays, so releasing it needs no
    // new destination.
    agent->set_isStopped(true);
    const glm::vec3 held = avatar->transform().position();
    engine.StepFrames(5, kFrame);
    EXPECT_EQ(avatar->transform().position(), held);
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_TRUE(agent->hasPath());
    agent->set_isStopped(false);
    ASSERT_GT(WalkUntilArrived(), 0);
    EXPECT_EQ(avatar->transform().position(), glm::vec3(4, 0, 0));
}

TEST_F(NavTest, BadInputGetsAClearResultAndKeepsWhatIsHeld) {
    Testing::ConsoleLines console;
    ASSERT_TRUE(agent->SetDestination({2, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Non-finite coordinates are refused before anything is changed, in the height as well.
    EXPECT_FALSE(agent->SetDestination({nan, 0, 0}));
    EXPECT_FALSE(agent->SetDestination({0, inf, 0}));
    EXPECT_EQ(agent->destination(), glm::vec3(2, 0, 0));  // the path is kept
    EXPECT_FALSE(agent->Warp({nan, 0, 0}));
    EXPECT_EQ(avatar->transform().position(), glm::vec3(0, 0, 0));
    // One line for each of the three refusals so far, and none for the accepted destination.
    ASSERT_EQ(console.lines.size(), 3u);
    EXPECT_THAT(console.lines[0], HasSubstr("not a finite point"));

    agent->set_enabled(false);
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    EXPECT_THAT(console.lines.back(), HasSubstr("active and enabled"));
    // Enabled again, so that the next refusal can only come from the missing floor.
    agent->set_enabled(true);

    // An area on an inactive object is ignored, although the component still exists. Here a
    // refused destination leaves no path, and the path's end falls back to the avatar's own
    // position.
    floor->SetActive(false);  // no walkable area counts
    EXPECT_FALSE(agent->SetDestination({1, 0, 0}));
    EXPECT_THAT(console.lines.back(), HasSubstr("no walkable area"));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
    EXPECT_EQ(agent->pathEndPosition(), avatar->transform().position());
    EXPECT_FALSE(agent->Warp({1, 0, 0}));
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(avatar->transform().position(), glm::vec3(0, 0, 0));
}

TEST_F(NavTest, ADisabledAgentStandsAndDropsItsPath) {
    ASSERT_TRUE(agent->SetDestination({4, 0, 0}));
    engine.StepFrames(3, kFrame);
    // Disabling goes further than stopping: the path is dropped along with the movement.
    agent->set_enabled(false);
    const glm::vec3 held = avatar->transform().position();
    engine.StepFrames(3, kFrame);
    EXPECT_EQ(avatar->transform().position(), held);
    EXPECT_FALSE(agent->hasPath());
}

TEST(NavScene, AreasAndAgentsAreReadFromSceneFiles) {
    Engine::Engine engine;
    Catalog::ObjectTemplate t;
    std::string error;
    ASSERT_TRUE(Catalog::ObjectTemplate::Parse(
        R"({"name": "Room", "children": [
             {"name": "Floor", "position": [0, 0.5, 0],
              "components": [{"type": "NavWalkableArea", "fields": {"center": [1, 0, 0], "size": [4, 2]}}]},
             {"name": "Avatar", "components": [{"type": "NavMeshAgent", "fields":
               {"speed": 2, "angularSpeed": 360, "acceleration": 20, "stoppingDistance": 0.25, "autoBraking": false}}]}]})",
        t, error))
        << error;
    auto root = t.Instantiate(nullptr);
    auto agent = root->transform().Find("Avatar")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(agent);
    // Each value must come from the scene text, so the fields there are matched one by one.
    EXPECT_EQ(agent->speed, 2);
    EXPECT_EQ(agent->angularSpeed, 360);
    EXPECT_EQ(agent->acceleration, 20);
    EXPECT_EQ(agent->stoppingDistance, 0.25f);
    EXPECT_FALSE(agent->autoBraking);
    ASSERT_TRUE(agent->SetDestination({9, 0, 9}));
    // The area's centre is added to its object's position, giving (1, 0.5, 0). With a size of 4 by
    // 2 it spans x from -1 to 3 and z from -1 to 1, so (9, 0, 9) is clamped to (3, 0.5, 1).
    EXPECT_EQ(agent->pathEndPosition(), glm::vec3(3, 0.5f, 1));

    // A field of the wrong type fails the whole parse; it is not skipped or replaced by a default.
    EXPECT_FALSE(Catalog::ObjectTemplate::Parse(
        R"({"name": "Bad", "components": [{"type": "NavMeshAgent", "fields": {"speed": "fast"}}]})", t, error));
}

}  // namespace
}  // namespace Tamsel::Nav
