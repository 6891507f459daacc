// The animator: requests and updates, cross-fades, loops, layers, state info and hashes.
#include <cmath>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/anim/AnimatorHelper.h"
#include "platform/model/DemoClips.h"
#include "platform/model/ModelAsset.h"
#include "tests/animator/AnimatorFixture.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Testing {
namespace {

using Engine::Animator;
using ::testing::HasSubstr;

// The first line is the well-known check value of CRC-32 for the digits 1 to 9, so another
// polynomial or bit order would fail here. Hashes above 0x7FFFFFFF come out negative as ints:
// 3577178187 is read as -717789109.
TEST(StateHash, IsTheCrc32OfTheNameAsASignedInt) {
    EXPECT_EQ(Engine::Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_EQ(Animator::StringToHash("Idle"), 2081823275);
    EXPECT_EQ(Animator::StringToHash("Base Layer.Idle"), 1432961145);
    EXPECT_EQ(Animator::StringToHash("Stand_Personal Show"), -717789109);
}

// The fixture sets no default state, so the first one listed in each layer serves: A in Base and
// Idle in Top. The info is readable before any update has run.
TEST_F(AnimatorTest, EachLayerStartsInItsDefaultStateAtTimeZero) {
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("A"));
    // A full path is the layer's name, a dot and the state's name; IsName accepts this form as
    // well as the short one.
    EXPECT_EQ(info.fullPathHash, Animator::StringToHash("Base.A"));
    EXPECT_TRUE(info.IsName("A"));
    EXPECT_TRUE(info.IsName("Base.A"));
    EXPECT_FALSE(info.IsName("B"));
    EXPECT_EQ(info.normalizedTime, 0.0f);
    EXPECT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Top.Idle"));
    animator->Update(0.25f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    // MoveA goes from 0 to 1 in 1 s, so x equals the normalized time, here and wherever A plays
    // alone within its first loop.
    EXPECT_FLOAT_EQ(X(), 0.25f);
}

// Each request waits for the next update, which applies it and then advances time.
struct PlayCase {
    const char* what;
    std::function<void(Animator&)> request;
    float step;
    const char* state;     // layer 0's state afterwards
    float normalizedTime;  // and its time
    float x;               // where Bone stands
};

TEST_F(AnimatorTest, PlayRequests) {
    // The expected time is the start plus the step divided by the state's length. B lasts 2 s, so
    // 0.5 s adds 0.25: from 0 to 0.25, from 0.5 to 0.75. Slow plays a 1 s clip at half speed, so
    // it also lasts 2 s and reaches 0.25, where MoveA gives x 0.25. A lasts 1 s: going on from
    // 0.25 by 0.25 s reaches 0.5, while restarting at 0 reaches 0.25.
    const PlayCase cases[] = {
        {"by name, from its start", [](Animator& a) { a.Play("B"); }, 0.5f, "B", 0.25f, 10},
        {"at a time", [](Animator& a) { a.Play("B", 0, 0.5f); }, 0.5f, "B", 0.75f, 10},
        {"by short-name hash", [](Animator& a) { a.Play(Animator::StringToHash("Slow"), 0, 0.0f); }, 0.5f, "Slow",
         0.25f, 0.25f},
        {"by full-path hash", [](Animator& a) { a.Play(Animator::StringToHash("Base.B"), 0); }, 0, "B", 0, 10},
        {"the current state goes on from where it is", [](Animator& a) { a.Play("A"); }, 0.25f, "A", 0.5f, 0.5f},
        {"the current state at a time restarts there", [](Animator& a) { a.Play("A", 0, 0.0f); }, 0.25f, "A", 0.25f,
         0.25f},
        {"a later request for the layer replaces an earlier one",
         [](Animator& a) {
             // Both requests are made before the single update that follows. Slow wins, and as the
             // step is 0 its requested time of 0.5 reads back unchanged.
             a.Play("B");
             a.Play("Slow", 0, 0.5f);
         },
         0, "Slow", 0.5f, 0.5f},
        {"an update by 0 applies it without advancing time", [](Animator& a) { a.Play("B", 0, 0.5f); }, 0, "B", 0.5f,
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new controller puts the layers back in their default states, so no case inherits the
        // state or time that the one before it left.
        animator->set_runtimeAnimatorController(FixtureController());
        animator->Update(0.25f);  // A at 0.25
        c.request(*animator);
        animator->Update(c.step);
        auto info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_TRUE(info.IsName(c.state));
        EXPECT_NEAR(info.normalizedTime, c.normalizedTime, 1e-5f);
        EXPECT_NEAR(X(), c.x, 1e-5f);
    }
}

// The requests fail in four ways: a state no layer has, a layer out of range, a state that exists
// but in another layer, and a cross-fade to an unknown state. Each costs one console line, and A
// goes on playing.
TEST_F(AnimatorTest, UnknownStatesAndLayersAreOneWarningAndChangeNothing) {
    animator->Play("Nope");
    animator->Play("B", 5);
    animator->Play("Hold", 0);
    animator->CrossFade("Nope", 0.5f, 1);
    animator->Update(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    // An assertion that stops the test, because the checks below index into the lines and would
    // read past the end if there were fewer.
    ASSERT_EQ(console.lines.size(), 4u);
    EXPECT_EQ(console.lines[0], "warning: Animator on Figure has no state \"Nope\" in any layer");
    EXPECT_THAT(console.lines[1], HasSubstr("has no layer 5"));
    EXPECT_THAT(console.lines[2], HasSubstr("has no state \"Hold\" in layer 0"));
    EXPECT_THAT(console.lines[3], HasSubstr("in layer 1"));
    // Reading a layer that does not exist gives an info with hash 0 and logs as well, which makes
    // the fifth line.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
    EXPECT_EQ(console.lines.size(), 5u);
}

TEST_F(AnimatorTest, LayerMinusOnePlaysOnTheFirstLayerThatHasTheState) {
    // With no layer given, the search starts at Base, which has no Hold, and goes on to Top. Base
    // itself is left alone and keeps playing A.
    animator->Play("Hold");
    animator->Update(0);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(1).IsName("Hold"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
}

TEST_F(AnimatorTest, LoopingStatesGoOnPastOneOthersStopThere) {
    animator->Update(1.5f);
    // The normalized time keeps counting whole plays, while the pose uses only its fraction: at
    // 1.5, MoveA is read at 0.5.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f);
    EXPECT_NEAR(X(), 0.5f, 1e-5f);  // half-way through the second play
    animator->Play("B", 0, 0.0f);
    // 3 s would be 1.5 times B's length of 2 s. B does not loop, so its time is held at exactly 1.
    animator->Update(3.0f);
    auto b = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(b.normalizedTime, 1.0f);
    EXPECT_EQ(b.length, 2.0f);
    EXPECT_FALSE(b.loop);
    animator->Play("Slow", 0, 0.0f);
    animator->Update(0.5f);
    auto slow = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(slow.length, 2.0f);  // a 1 s clip at half speed
    EXPECT_FLOAT_EQ(slow.normalizedTime, 0.25f);
    EXPECT_NEAR(X(), 0.25f, 1e-5f);
}

TEST_F(AnimatorTest, AStateWithoutAClipLastsOneSecondAndLeavesTheRestPose) {
    // The controller was already set in SetUp, yet this position still counts as the rest pose,
    // because no update has run so far. Moved below the first update, it would not serve the test.
    bone->transform().set_localPosition({-1, 0, 0});  // the rest pose, as the animator binds
    animator->Update(0.5f);
    EXPECT_FLOAT_EQ(X(), 0.5f);
    animator->Play("Empty", 0, 0.0f);
    animator->Update(0.25f);
    auto info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    // Bone goes back to the rest pose of -1 instead of staying at the 0.5 where MoveA left it.
    EXPECT_FLOAT_EQ(X(), -1.0f);
}

TEST_F(AnimatorTest, ACrossFadeBlendsLinearlyThenTheNextStateBecomesCurrent) {
    animator->Update(0);
    // Half of B's 2 s: a 1 s fade, B entered at its start.
    animator->CrossFade("B", 0.5f, 0, 0.0f);
    animator->Update(0);
    EXPECT_TRUE(animator->IsInTransition(0));
    auto next = animator->GetNextAnimatorStateInfo(0);
    EXPECT_EQ(next.shortNameHash, Animator::StringToHash("B"));
    EXPECT_EQ(next.fullPathHash, Animator::StringToHash("Base.B"));
    EXPECT_EQ(next.normalizedTime, 0.0f);
    EXPECT_FLOAT_EQ(X(), 0.0f);  // nothing of B yet

    animator->Update(0.5f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(animator->GetNextAnimatorStateInfo(0).normalizedTime, 0.25f);
    // Half of the 1 s fade has passed, so both states weigh 0.5. A stands at x 0.5 and B at 10,
    // which gives 0.25 + 5 = 5.25.
    EXPECT_NEAR(X(), 0.5f * 0.5f + 0.5f * 10.0f, 1e-4f);

    // The second half second ends the fade. B has then played 1 s of its 2 s and becomes current
    // at 0.5, without starting over; the next-state info falls back to zero hashes.
    animator->Update(0.5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).fullPathHash, 0);
    EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);
    EXPECT_FLOAT_EQ(X(), 10.0f);
}

TEST_F(AnimatorTest, CrossFadeForms) {
    // The two calls differ in their units. CrossFade counts in lengths of the target: 0.25 of B's
    // 2 s is a fade of 0.5 s, half of it 0.25 s, and the offset 0.5 is used as it is.
    // CrossFadeInFixedTime counts in seconds: a fade of 0.3 s has a half of 0.15 s, and an offset
    // of 0.1 s in 2 s is 0.05. In the last case A fades into a second run of itself that starts at
    // 0.
    struct Case {
        const char* what;
        std::function<void(Animator&)> request;
        float nextTime;  // the next state's time right after the request's update by 0
        float half;      // seconds of half the fade
    } const cases[] = {
        {"fractions of the target's length", [](Animator& a) { a.CrossFade("B", 0.25f, 0, 0.5f); }, 0.5f, 0.25f},
        {"seconds", [](Animator& a) { a.CrossFadeInFixedTime("B", 0.3f, 0, 0.1f); }, 0.05f, 0.15f},
        {"into the state already playing", [](Animator& a) { a.CrossFadeInFixedTime("A", 0.4f, 0, 0.0f); }, 0.0f, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        animator->set_runtimeAnimatorController(FixtureController());
        // A is well on its way at 0.6, so a next state that merely copied the current time would
        // not match the expected values, above all where A fades into itself.
        animator->Update(0.6f);
        c.request(*animator);
        animator->Update(0);
        ASSERT_TRUE(animator->IsInTransition(0));
        EXPECT_NEAR(animator->GetNextAnimatorStateInfo(0).normalizedTime, c.nextTime, 1e-5f);
        // The two steps add up to 2.001 halves, just past the end of the fade. The small excess
        // keeps float rounding from deciding whether the fade is over.
        animator->Update(c.half * 0.999f);
        EXPECT_TRUE(animator->IsInTransition(0));
        animator->Update(c.half * 1.002f);
        EXPECT_FALSE(animator->IsInTransition(0));
    }
}

TEST_F(AnimatorTest, RotationsBlendAlongTheShorterArc) {
    animator->Play("Turn", 0, 0.0f);
    animator->Update(0);
    animator->CrossFadeInFixedTime("Turn", 1.0f, 0, 1.0f);  // from no turn toward the quarter turn
    animator->Update(0);
    animator->Update(0.5f);  // current at 45 degrees, next at its end (held: 90), half-way
    const glm::quat q = bone->transform().localRotation();
    // The weighted sum of two different unit quaternions is shorter than 1, so this holds only if
    // the blend is normalized.
    EXPECT_NEAR(glm::length(glm::vec4(q.x, q.y, q.z, q.w)), 1.0f, 1e-5f);
    // Half-way from 45 to 90 degrees is 67.5. With equal weights, a normalized linear blend and a
    // spherical one give the same rotation, so the test does not depend on which is used.
    EXPECT_TRUE(SameRotation(q, Engine::Euler(0, 67.5f, 0), 1e-3f));
}

TEST_F(AnimatorTest, LayersOverrideTheOnesBelowByWeight) {
    animator->Play("B", 0, 0.0f);
    animator->Play("Hold", 1, 0.0f);
    animator->SetLayerWeight(1, 0.5f);
    animator->Update(0.1f);
    // B gives (10, 0, 0) and Hold gives (0, 0, 4); at weight 0.5 the upper layer takes half, which
    // makes (5, 0, 2).
    EXPECT_TRUE(Near(P(), {5, 0, 2}));
    animator->SetLayerWeight(1, 0.0f);
    animator->Update(0.1f);
    EXPECT_TRUE(Near(P(), {10, 0, 0}));
    // At full weight Hold would give (0, 0, 4). The pose expected below therefore shows that Idle,
    // having no clip, leaves Base's result untouched even at weight 1.
    animator->SetLayerWeight(1, 1.0f);
    animator->Play("Idle", 1);  // a layer that animates nothing keeps the pose below it
    animator->Update(0.1f);
    EXPECT_TRUE(Near(P(), {10, 0, 0}));
    // Nothing has set the weight of layer 0; it reads as 1.
    EXPECT_EQ(animator->GetLayerWeight(0), 1.0f);
    EXPECT_EQ(animator->GetLayerIndex("Top"), 1);
    EXPECT_EQ(animator->GetLayerName(1), "Top");
}

TEST_F(AnimatorTest, TheFrameStepUpdatesEveryEnabledAnimatorByTheFrameTime) {
    auto other = Engine::GameObject::Create("Other");
    auto otherBone = Engine::GameObject::Create("Bone");
    otherBone->SetParent(other);
    auto second = other->AddComponent<Animator>();
    // Each animator gets its own controller and moves the Bone below its own object, although both
    // bones have the same name.
    second->set_runtimeAnimatorController(FixtureController());
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(otherBone->transform().localPosition().x, 0.2f, 1e-5f);
    // Two ways of being left out of the frame step: a disabled component and an inactive object.
    // Neither time moves during the next step.
    second->set_enabled(false);
    figure->SetActive(false);
    engine.Step(0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    EXPECT_NEAR(second->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
    // Once active again, the animator goes on from 0.2 to 0.3: it neither restarts nor catches up
    // on the step it missed.
    figure->SetActive(true);
    engine.Step(0.1f);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f, 1e-5f);
}

TEST_F(AnimatorTest, HumanoidBonesAreTheTransformsTheControllerNames) {
    auto spine = animator->GetBoneTransform(Engine::HumanoidBone::Spine);
    ASSERT_TRUE(spine);
    // Addresses are compared, so the result has to be Bone's own transform and not an equal copy.
    EXPECT_EQ(spine.get(), &bone->transform());
    EXPECT_FALSE(animator->GetBoneTransform(Engine::HumanoidBone::Hips));  // not mapped
    EXPECT_FALSE(animator->GetBoneTransform(Engine::HumanoidBone::Head));  // no such transform
    EXPECT_FALSE(animator->GetBoneTransform(Engine::HumanoidBone::LastBone));
    // A transform of that name that comes later is found then.
    auto head = Engine::GameObject::Create("NoSuchBone");
    // Placed below Bone and not directly under Figure, so the search by name has to go deeper than
    // the first level.
    head->SetParent(bone);
    EXPECT_EQ(animator->GetBoneTransform(Engine::HumanoidBone::Head).get(), &head->transform());
    // Controller texts key their humanoid map by bone number, as "7" in the last test here, so a
    // shift in the numbering would tie those texts to other bones.
    EXPECT_EQ(Engine::HumanoidBoneName(54), "UpperChest");
    EXPECT_EQ(static_cast<int>(Engine::HumanoidBone::LeftLittleDistal), 38);
}

TEST_F(AnimatorTest, ObjectsThatGoAwayAreSkipped) {
    animator->Update(0.1f);
    // Destroyed at once, after the first update has already used it, so the next update meets a
    // target that is gone. Time still advances from 0.1 to 0.2.
    Engine::DestroyImmediate(bone);
    animator->Update(0.1f);
    EXPECT_FALSE(animator->GetBoneTransform(Engine::HumanoidBone::Spine));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, WithoutAControllerNothingHappens) {
    animator->set_runtimeAnimatorController(nullptr);
    animator->Update(1.0f);
    animator->Play("A");
    EXPECT_EQ(animator->layerCount(), 0);
    EXPECT_FALSE(animator->GetBoneTransform(Engine::HumanoidBone::Spine));
    // All the calls above together leave a single console line, and none of them fails.
    EXPECT_EQ(console.lines.size(), 1u);
}

TEST_F(AnimatorTest, TheHelperSettlesATransitionMidwayBeforeItsCrossFade) {
    animator->Update(0.2f);
    animator->CrossFadeInFixedTime("B", 1.0f, 0, 0.0f);
    animator->Update(0.5f);  // half-way from A to B, B at 0.25
    ASSERT_TRUE(animator->IsInTransition(0));
    // Before this call x is a blend, 0.5 * 0.7 + 0.5 * 10 = 5.35, with A at 0.7. The helper ends
    // that fade in favour of B, so x is 10 below without a further update from the test.
    Engine::AnimatorHelper::ForceCrossFadeInFixedTime(*animator, "Slow", 0.4f, 0, 0.2f);
    // B became current where it was, and the new fade waits for the next update.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(X(), 10.0f);
    animator->Update(0);
    ASSERT_TRUE(animator->IsInTransition(0));
    auto next = animator->GetNextAnimatorStateInfo(0);
    EXPECT_TRUE(next.IsName("Slow"));
    EXPECT_NEAR(next.normalizedTime, 0.1f, 1e-5f);  // 0.2 s of Slow's 2 s

    // Requests still waiting take effect first; with no transition the fade starts at once.
    animator->set_runtimeAnimatorController(FixtureController());
    animator->Play("B", 0, 0.5f);
    Engine::AnimatorHelper::ForceCrossFade(*animator, "A", 0.5f, 0, 0.0f);
    // B was only requested, and the test has run no update since. That it is current here shows
    // that the helper applied the waiting request itself.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // Half of A's 1 s makes a fade of 0.5 s, so after 0.25 s A is still the next state. B has
    // moved on from 0.5 by 0.25 s of its 2 s, which is 0.125.
    animator->Update(0.25f);
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("A"));
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f + 0.125f, 1e-5f);
}

TEST(AnimatorControllerAsset, TheDemoControllerBindsAndMissingPartsRefuseItWhole) {
    std::string error;
    auto clips = Model::ModelAsset::LoadGlb("RoleAnims", Model::DemoAnimationsGlb(), error);
    ASSERT_TRUE(clips) << error;
    // Only this one address leads to a model; any other, such as "Other.glb", gives null, which
    // Bind has to report.
    const auto lookup = [&](const std::string& address) {
        return address == "Assets/Models/RoleAnims.glb" ? std::shared_ptr<const Model::ModelAsset>(clips) : nullptr;
    };
    const auto bind = [&](const std::string& text) {
        Engine::AnimatorControllerDesc desc;
        // The text is shared by all cases: if it were not cleared, a message from an earlier case
        // could satisfy the check on a later one.
        error.clear();
        if (!Engine::AnimatorControllerDesc::Parse(text, desc, error)) return false;
        return Engine::AnimatorController::Bind(desc, lookup, error) != nullptr;
    };
    ASSERT_TRUE(bind(Model::DemoControllerJson())) << error;
    // A state that binds without trouble, so that in the cases using it the humanoid map or the
    // repetition is the sole cause of the refusal.
    const std::string state = R"({"name": "Idle", "clip": {"model": "Assets/Models/RoleAnims.glb", "name": "Run"}})";
    // The causes in order: a clip the model does not have, a model the lookup does not know, a
    // humanoid node that is not found, one state name twice in a layer, and 20 arrays inside each
    // other, which exceed the permitted depth. One bad part is enough to get no controller at all,
    // and the message has to point to that part.
    const struct {
        std::string text;
        const char* cause;
    } bad[] = {
        {R"({"name": "C", "layers": [{"name": "L", "states": [{"name": "Idle", "clip": {"model": "Assets/Models/RoleAnims.glb", "name": "Nope"}}]}]})",
         "names the clip"},
        {R"({"name": "C", "layers": [{"name": "L", "states": [{"name": "Idle", "clip": {"model": "Other.glb", "name": "Run"}}]}]})",
         "is not there"},
        {R"({"name": "C", "humanoid": {"7": "NoSuchNode"}, "layers": [{"name": "L", "states": [)" + state + "]}]}",
         "NoSuchNode"},
        {R"({"name": "C", "layers": [{"name": "L", "states": [)" + state + "," + state + "]}]}", "Idle"},
        {std::string(20, '[') + std::string(20, ']'), "nested deeper"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(bind(c.text));
        EXPECT_THAT(error, HasSubstr(c.cause));
    }
}

}  // namespace
}  // namespace Tamsel::Testing
