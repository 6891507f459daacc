// Transform poses: local and world, cached matrices, re-parenting, walks and the frame steps.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Engine {
namespace {

using Testing::Near;
using Testing::SameRotation;
using ::testing::ElementsAre;

// Parents the object before writing the pose, so position, euler (degrees) and scale are read in
// the parent's space. Without a parent the same numbers are the world pose. The scene builders
// below rely on this when they give a child's offset.
std::shared_ptr<GameObject> Make(const std::string& name, const glm::vec3& position, const glm::vec3& euler,
                                 const glm::vec3& scale, const std::shared_ptr<GameObject>& parent = nullptr) {
    auto go = GameObject::Create(name);
    if (parent) go->SetParent(parent);
    go->transform().SetLocalPositionAndRotation(position, Euler(euler));
    go->transform().set_localScale(scale);
    return go;
}

// Checks the composition rule the other pose tests build on: scale the local offset by the parent,
// turn it, then add the parent's position.
TEST(Transform, WorldPoseIsTheProductOfTheLocalPoses) {
    Engine engine;
    auto root = Make("root", {1, 2, 3}, {0, 90, 0}, {2, 2, 2});
    auto child = Make("child", {0, 0, 1}, {90, 0, 0}, {1, 1, 1}, root);
    auto& t = child->transform();
    // Forward 1 under a parent turned right and doubled: 2 to the right of the parent.
    EXPECT_TRUE(Near(t.position(), {3, 2, 3}));
    // The parent's rotation stands on the left. Quaternion products do not commute, so swapping
    // the factors would tip the child about the wrong axis.
    EXPECT_TRUE(SameRotation(t.rotation(), Euler(0, 90, 0) * Euler(90, 0, 0)));
    EXPECT_TRUE(Near(t.lossyScale(), {2, 2, 2}));
    // The child's pitch of 90 turns forward (0, 0, 1) to straight down, and the root's turn about
    // the vertical axis leaves a vertical vector as it is.
    EXPECT_TRUE(Near(t.forward(), {0, -1, 0}));
    // Same order for matrices: the parent's world matrix comes first, then the local one, so a
    // point goes through the child's pose before the parent's.
    EXPECT_TRUE(Near(t.localToWorldMatrix(), root->transform().localToWorldMatrix() * t.localMatrix()));
    EXPECT_TRUE(Near(t.worldToLocalMatrix() * t.localToWorldMatrix(), glm::mat4(1.0f)));

    // An uneven point with a negative part, so that a swapped axis or lost sign in one of the
    // three round trips would show.
    const glm::vec3 p(0.3f, -1, 4);
    EXPECT_TRUE(Near(t.InverseTransformPoint(t.TransformPoint(p)), p));
    EXPECT_TRUE(Near(t.InverseTransformDirection(t.TransformDirection(p)), p));
    EXPECT_TRUE(Near(t.InverseTransformVector(t.TransformVector(p)), p));
    // Directions are turned without scaling, while vectors take the scale too. Under the doubled
    // root a unit direction stays 1 long and a unit vector becomes 2 long.
    EXPECT_NEAR(glm::length(t.TransformDirection({0, 0, 1})), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(t.TransformVector({0, 0, 1})), 2.0f, 1e-5f);
}

// Changes an ancestor in several ways after the caches were filled. A change to a or b has to make
// the cached pose of c stale, two levels down in the case of a.
TEST(Transform, CachedWorldPoseFollowsChangesAboveIt) {
    Engine engine;
    auto a = Make("a", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    auto b = Make("b", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, a);
    auto c = Make("c", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, b);
    // This read matters: without a filled cache the later checks would compute from scratch and
    // could not reveal a stale value.
    EXPECT_TRUE(Near(c->transform().position(), {0, 2, 0}));  // caches filled
    a->transform().set_position({5, 0, 0});
    EXPECT_TRUE(Near(c->transform().position(), {5, 2, 0}));
    // b now stands at (5, 1, 0). Its turn sends the offset (0, 1, 0) of c to (1, 0, 0), which puts
    // c at (6, 1, 0).
    b->transform().set_localRotation(Euler(0, 0, -90));  // up turns to the right
    EXPECT_TRUE(Near(c->transform().position(), {6, 1, 0}));
    // The turned offset triples from (1, 0, 0) to (3, 0, 0), so c lands at 5 + 3 = 8 on x.
    b->transform().set_localScale({3, 3, 3});
    EXPECT_TRUE(Near(c->transform().position(), {8, 1, 0}));
    // A world setter has to undo the whole chain above it. From b the target lies at (-5, -1, 0);
    // turning back by 90 gives (1, -5, 0), and dividing by the scale 3 gives (1/3, -5/3, 0).
    c->transform().set_position({0, 0, 0});
    EXPECT_TRUE(Near(c->transform().position(), {0, 0, 0}));
    EXPECT_TRUE(Near(c->transform().localPosition(), {1.0f / 3, -5.0f / 3, 0}));
    // A move under another parent (local pose kept) updates the cache too.
    auto d = Make("d", {0, 10, 0}, {0, 0, 0}, {1, 1, 1});
    // The turn and scale of b no longer apply, so the kept local position is simply added to d at
    // (0, 10, 0).
    c->SetParent(d);
    EXPECT_TRUE(Near(c->transform().position(), {1.0f / 3, 10 - 5.0f / 3, 0}));
}

// World values written to a child are stored relative to its parent, here turned by 90 about y.
// The steps build on one another, so their order matters.
TEST(Transform, WorldSettersAndEulerAnglesUnderATurnedParent) {
    Engine engine;
    auto parent = Make("parent", {0, 0, 0}, {0, 90, 0}, {1, 1, 1});
    auto child = Make("child", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, parent);
    // World 135 less the parent's 90 leaves a local angle of 45.
    child->transform().set_eulerAngles({0, 135, 0});
    EXPECT_TRUE(Near(child->transform().localEulerAngles(), {0, 45, 0}, 1e-3f));
    EXPECT_TRUE(Near(child->transform().eulerAngles(), {0, 135, 0}, 1e-3f));
    child->transform().set_rotation(Euler(0, 30, 0));
    // World 30 less the parent's 90 is -60, which is read back as 300: negative angles are wrapped
    // into the range from 0 up to 360.
    EXPECT_TRUE(Near(child->transform().localEulerAngles(), {0, 300, 0}, 1e-3f));
    // Both turns are about the vertical axis, so they add up: 30 + 10 = 40.
    child->transform().Rotate({0, 10, 0}, Space::World);
    EXPECT_TRUE(Near(child->transform().eulerAngles(), {0, 40, 0}, 1e-3f));
    // With no space given, the step follows the child's own axes. The child starts at the origin,
    // so its new position equals its turned forward vector.
    child->transform().Translate({0, 0, 1});  // along its own forward
    EXPECT_TRUE(Near(child->transform().position(), Euler(0, 40, 0) * glm::vec3(0, 0, 1)));
    // LookAt takes a world point, not a direction. The child has left the origin by now, so the
    // expected forward is target minus position, normalized.
    child->transform().LookAt({0, 0, 5});
    EXPECT_TRUE(Near(child->transform().forward(), glm::normalize(glm::vec3(0, 0, 5) - child->transform().position())));
}

// The parent's roll of 90 and the child's pitch of 30 keep the child's axes apart from the
// world's, so mixing up the two spaces gives a different rotation.
TEST(Transform, TurnsAboutTheOwnAxesOrTheWorldAxes) {
    Engine engine;
    auto parent = Make("parent", {0, 0, 0}, {0, 0, 90}, {1, 1, 1});
    auto child = Make("child", {0, 0, 0}, {30, 0, 0}, {1, 1, 1}, parent);
    const glm::quat start = child->transform().rotation();
    child->transform().Rotate({0, 1, 0}, 40, Space::Self);
    // A turn about the own axes is multiplied on the right of the present rotation; the world turn
    // further down is multiplied on the left.
    EXPECT_TRUE(SameRotation(child->transform().rotation(), start * AngleAxis(40, {0, 1, 0})));
    // Back to the start pose, since turns accumulate and the next expectation is written from
    // start.
    child->transform().set_rotation(start);
    child->transform().Rotate({0, 1, 0}, 40, Space::World);
    EXPECT_TRUE(SameRotation(child->transform().rotation(), AngleAxis(40, {0, 1, 0}) * start));
    // Euler turns the same way: Z, then X, then Y.
    child->transform().set_rotation(start);
    child->transform().Rotate({10, 20, 30}, Space::Self);
    EXPECT_TRUE(SameRotation(child->transform().rotation(), start * Euler(10, 20, 30)));
    child->transform().set_rotation(start);
    child->transform().Rotate({10, 20, 30}, Space::World);
    EXPECT_TRUE(SameRotation(child->transform().rotation(), Euler(10, 20, 30) * start));
    // Euler angles written in the parent's space and in the world's.
    child->transform().set_localEulerAngles({0, 0, 45});
    EXPECT_TRUE(SameRotation(child->transform().rotation(), Euler(0, 0, 90) * Euler(0, 0, 45)));
    // A world roll of 200 under a parent rolled by 90 leaves 110 locally. The 45 written just
    // before is replaced, not added to.
    child->transform().set_eulerAngles({0, 0, 200});
    EXPECT_TRUE(SameRotation(child->transform().rotation(), Euler(0, 0, 200)));
    EXPECT_TRUE(Near(child->transform().localEulerAngles(), {0, 0, 110}, 1e-3f));
}

// One parent pose for the Reparent suite. The listed scales are uniform, so the child's kept world
// scale stays an even (1, 1, 1); a stretched parent has its own test below.
struct ParentCase {
    // Becomes the end of the test's name, so it has to be unique in the list and made of letters,
    // digits and underscores.
    const char* what;
    glm::vec3 position, euler, scale;
};

class Reparent : public ::testing::TestWithParam<ParentCase> {};

// Takes one child through three moves: under the parent keeping the world pose, out to the root
// again, then under the parent keeping the local pose.
TEST_P(Reparent, KeepingTheWorldPoseOrTheLocalPose) {
    const auto& c = GetParam();
    Engine engine;
    auto parent = Make("parent", c.position, c.euler, c.scale);
    auto grand = Make("grand", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    auto child = Make("child", {1, 2, 3}, {10, 20, 30}, {1, 1, 1});
    auto under = Make("under", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, child);
    // Noted while the child is still a root, where world and local pose are the same.
    const glm::vec3 worldPosition = child->transform().position();
    const glm::quat worldRotation = child->transform().rotation();
    const glm::vec3 underPosition = under->transform().position();

    child->transform().SetParent(parent, true);
    ASSERT_EQ(child->transform().parent(), parent);
    EXPECT_TRUE(Near(child->transform().position(), worldPosition, 1e-3f));
    EXPECT_TRUE(SameRotation(child->transform().rotation(), worldRotation));
    // The parent's scale is cancelled in the child's local scale: under a parent scaled by 2 it
    // becomes 0.5, under one scaled by 0.25 it becomes 4.
    EXPECT_TRUE(Near(child->transform().lossyScale(), {1, 1, 1}, 1e-3f));
    EXPECT_TRUE(Near(under->transform().position(), underPosition, 1e-3f));  // the subtree moved along

    // Back to the root keeping the world pose: the original local pose again.
    child->transform().SetParent(grand, true);
    // A null transform makes the child a root. Going through grand first adds another conversion,
    // and the looser tolerance leaves room for the rounding of the three moves.
    child->transform().SetParent(static_cast<Transform*>(nullptr), true);
    EXPECT_TRUE(Near(child->transform().localPosition(), {1, 2, 3}, 1e-3f));
    EXPECT_TRUE(SameRotation(child->transform().localRotation(), Euler(10, 20, 30)));
    EXPECT_TRUE(Near(child->transform().localScale(), {1, 1, 1}, 1e-3f));

    // Keeping the local pose: the world pose follows the parent.
    child->transform().SetParent(parent, false);
    // With false the local numbers are left untouched, hence the default tolerance here; the world
    // pose is what changes.
    EXPECT_TRUE(Near(child->transform().localPosition(), {1, 2, 3}));
    EXPECT_TRUE(Near(child->transform().position(), parent->transform().TransformPoint({1, 2, 3}), 1e-3f));
    EXPECT_TRUE(SameRotation(child->transform().rotation(), parent->transform().rotation() * Euler(10, 20, 30)));
}

// The last argument names each case by its text, as in
// Parents/Reparent.KeepingTheWorldPoseOrTheLocalPose/turned, in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Parents, Reparent,
                         ::testing::Values(ParentCase{"plain", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                                           ParentCase{"moved", {4, -1, 2}, {0, 0, 0}, {1, 1, 1}},
                                           ParentCase{"turned", {4, -1, 2}, {30, 45, 60}, {1, 1, 1}},
                                           ParentCase{"turned_scaled", {4, -1, 2}, {30, 45, 60}, {2, 2, 2}},
                                           ParentCase{"turned_shrunk", {0, 3, 0}, {0, 270, 90}, {0.25f, 0.25f, 0.25f}}),
                         [](const auto& info) { return std::string(info.param.what); });

// Dividing the world scale by the parent's axis by axis would give (0.5, 1, 1). The correction has
// to follow the child's turn relative to the parent instead.
TEST(Transform, KeptWorldScaleUnderAStretchedTurnedParentMovesToTheMatchingAxis) {
    Engine engine;
    auto parent = Make("parent", {0, 0, 0}, {0, 90, 0}, {2, 1, 1});
    auto child = Make("child", {0, 0, 0}, {0, 0, 0}, {1, 1, 1});
    child->transform().SetParent(parent, true);
    // The child's own z axis lies along the parent's x axis, which doubles it.
    EXPECT_TRUE(Near(child->transform().localScale(), {1, 1, 0.5f}));
    // The unit z vector is halved to 0.5, turned onto the parent's x axis, doubled to 1 and turned
    // back to z, so the whole chain is the identity.
    EXPECT_TRUE(Near(child->transform().localToWorldMatrix(), glm::mat4(1.0f), 1e-4f));
}

TEST(Transform, RefusedMoveKeepsPoseAndParent) {
    Engine engine;
    auto a = Make("a", {1, 0, 0}, {0, 0, 0}, {1, 1, 1});
    auto b = Make("b", {0, 1, 0}, {0, 0, 0}, {1, 1, 1}, a);
    // b is already a child of a. The refused call returns normally, so callers have to look at
    // parent() to learn whether the move happened.
    a->transform().SetParent(b, true);  // a cycle
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_TRUE(Near(a->transform().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(b->transform().position(), {1, 1, 0}));
}

// Find walks down by names separated with slashes, leaving out the starting object's own name;
// PathFrom builds that same text in the other direction.
TEST(Transform, PathsRootsAndSiblings) {
    Engine engine;
    auto a = GameObject::Create("a");
    auto b = GameObject::Create("b");
    auto c = GameObject::Create("c");
    b->SetParent(a);
    c->SetParent(b);
    auto d = GameObject::Create("d");
    d->SetParent(a);
    EXPECT_EQ(a->transform().Find("b/c"), c);
    EXPECT_EQ(a->transform().Find("b/x"), nullptr);
    EXPECT_EQ(&c->transform().root(), &a->transform());
    EXPECT_EQ(c->transform().PathFrom(a->transform()), "b/c");
    EXPECT_EQ(a->transform().PathFrom(a->transform()), "");
    // An object that is not below the given one yields an empty path, just as the object itself
    // does. Use IsChildOf where the difference matters.
    EXPECT_EQ(a->transform().PathFrom(c->transform()), "");
    EXPECT_TRUE(c->transform().IsChildOf(a->transform()));
    EXPECT_FALSE(a->transform().IsChildOf(c->transform()));
    // Siblings count from 0 in the order they were attached: b came first, so d has index 1.
    EXPECT_EQ(d->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(c->transform().shared().get(), &c->transform());
}

TEST(Layers, NamesMasksTagsAndLayers) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Env_Reflection"), 10);
    // Unknown names and the empty name give -1, so test the result before shifting a bit by it.
    EXPECT_EQ(LayerMask::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(9), "Environment");
    // A mask holds bit n for layer n: Default is bit 0 and UI_3D bit 8, which makes 257. The
    // unknown name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "UI_3D", "Nowhere"}), 1 | (1 << 8));
    LayerMask::SetLayerName(20, "Props");
    EXPECT_EQ(LayerMask::NameToLayer("Props"), 20);
    // Layer names are held outside the engine and outlast this test, so the added name is cleared
    // again for tests that run later.
    LayerMask::SetLayerName(20, "");
    Engine engine;
    auto go = GameObject::Create("cam");
    EXPECT_EQ(go->tag(), "Untagged");
    go->set_tag("MainCamera");
    EXPECT_TRUE(go->CompareTag("MainCamera"));
    go->set_layer(31);
    EXPECT_EQ(go->layer(), 31);
    go->set_layer(32);  // not a layer: back to Default
    EXPECT_EQ(go->layer(), 0);
}

// A labelled component, so that the result of a search can be compared as a list of words.
struct Tag : Component {
    explicit Tag(std::string n) : label(std::move(n)) {}
    std::string label;
};
// Found by a search for Tag as well, since it derives from it; a search for OtherTag does not
// return a plain Tag.
struct OtherTag : Tag {
    using Tag::Tag;
};

std::vector<std::string> Labels(const std::vector<std::shared_ptr<Tag>>& tags) {
    std::vector<std::string> out;
    for (const auto& t : tags) out.push_back(t->label);
    return out;
}

TEST(Transform, ComponentsInChildrenArePreOrderAndSkipInactiveSubtrees) {
    Engine engine;
    auto root = GameObject::Create("root");
    auto a = GameObject::Create("a");
    auto a1 = GameObject::Create("a1");
    auto b = GameObject::Create("b");
    auto b1 = GameObject::Create("b1");
    a->SetParent(root);
    a1->SetParent(a);
    b->SetParent(root);
    b1->SetParent(b);
    // Added in an order unlike the expected one, so the result has to come from the walk over the
    // hierarchy and not from the order of creation.
    b1->AddComponent<Tag>("b1");
    a1->AddComponent<OtherTag>("a1");
    b->AddComponent<Tag>("b");
    root->AddComponent<Tag>("root");

    // A parent comes before its children, and one child's subtree is finished before the next
    // child. The object a carries no Tag and is passed over without ending the walk.
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Tag>()), ElementsAre("root", "a1", "b", "b1"));
    EXPECT_EQ(a->GetComponentInChildren<Tag>()->label, "a1");
    // a1 is not switched off itself, but it lies below an inactive object and so drops out of the
    // default search.
    a->SetActive(false);
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Tag>()), ElementsAre("root", "b", "b1"));
    EXPECT_THAT(Labels(root->GetComponentsInChildren<Tag>(true)), ElementsAre("root", "a1", "b", "b1"));
    EXPECT_EQ(a->GetComponentInChildren<Tag>(), nullptr);  // itself inactive
    EXPECT_EQ(a->GetComponentInChildren<Tag>(true)->label, "a1");
    // The one OtherTag sits on a1, below the inactive a, so the default search finds nothing and
    // gives null.
    EXPECT_EQ(root->GetComponentInChildren<OtherTag>(), nullptr);
}

// Instantiate copies the whole subtree. The original is a root, so its copy has the same local and
// world pose.
TEST(Transform, CopiesKeepTheLocalPoses) {
    Engine engine;
    auto original = Make("o", {1, 2, 3}, {0, 45, 0}, {2, 2, 2});
    auto child = Make("c", {0, 1, 0}, {10, 0, 0}, {1, 3, 1}, original);
    auto copy = Instantiate(original);
    EXPECT_TRUE(Near(copy->transform().position(), {1, 2, 3}));
    EXPECT_TRUE(Near(copy->transform().localScale(), {2, 2, 2}));
    // Looking the child up by "c" also shows that children keep their names in the copy.
    auto childCopy = copy->transform().Find("c");
    ASSERT_NE(childCopy, nullptr);
    EXPECT_TRUE(Near(childCopy->transform().localScale(), {1, 3, 1}));
    // Both children stand at (1, 4, 3): the offset (0, 1, 0) doubled by the root and added to (1,
    // 2, 3).
    EXPECT_TRUE(Near(childCopy->transform().position(), child->transform().position()));
    EXPECT_TRUE(SameRotation(childCopy->transform().rotation(), child->transform().rotation()));
}

// The log has to be set before the first step, since both methods write through the pointer
// without a null check.
struct Steps : Component {
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("Update"); }
    void LateUpdate() override { log->push_back("LateUpdate"); }
};

TEST(Frame, AnimationStepRunsAfterTheRoutinesAndTheCameraAndRenderStepsAfterLateUpdate) {
    // Declared before the engine and so destroyed after it; hooks, components and the routine hold
    // its address.
    std::vector<std::string> log;
    Engine engine;
    auto go = GameObject::Create("steps");
    go->AddComponent<Steps>()->log = &log;
    auto routineOwner = go->AddComponent<Steps>();
    routineOwner->log = &log;
    // The hooks are added in exactly the reverse of the order they should run in, so the phase
    // must decide and not the order of registration.
    engine.AddFrameHook(FramePhase::EndOfFrame, [&] { log.push_back("EndOfFrame"); });
    engine.AddFrameHook(FramePhase::Render, [&] { log.push_back("Render"); });
    engine.AddFrameHook(FramePhase::CameraBlend, [&] { log.push_back("CameraBlend"); });
    engine.AddFrameHook(FramePhase::Animation, [&] { log.push_back("Animation"); });
    engine.AddFrameHook(FramePhase::EarlyUpdate, [&] { log.push_back("EarlyUpdate"); });
    // The log is passed as a parameter and not captured: parameters live on in the coroutine's
    // frame, while the lambda object itself is gone after this statement.
    routineOwner->StartCoroutine([](std::vector<std::string>& out) -> Routine {
        for (;;) {
            // Waits before it writes, so the part run at the start adds nothing to the log.
            co_await NextFrame();
            out.push_back("routine");
        }
    }(log));
    engine.Step(1.0f / 30);
    // Drops the first step's entries, so the expectation describes one frame with the routine
    // already waiting.
    log.clear();
    engine.Step(1.0f / 30);
    // Both components finish Update before the routine resumes, and both finish LateUpdate before
    // the camera step.
    EXPECT_THAT(log, ElementsAre("EarlyUpdate", "Update", "Update", "routine", "Animation", "LateUpdate", "LateUpdate",
                                 "CameraBlend", "Render", "EndOfFrame"));
}

}  // namespace
}  // namespace Tamsel::Engine
