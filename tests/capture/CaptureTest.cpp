// Motion capture: reading frames, the controller's start and stop with the in-process host
// saying yes or no, and applying a 51-record frame to a small humanoid with a face.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "avatar/capture/AIDetect.h"
#include "avatar/capture/CaptureMotion.h"
#include "bridge/GameEventDefine.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/spatial/SpatialMatchers.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

using Engine::HumanoidBone;
using Java::JavaValue;
using ::testing::HasSubstr;
using json = nlohmann::json;

// A full frame: 51 bone records, record i turned by i degrees about the detector's x axis
// (the engine's -x), and 53 face values, value i + 1 = motion i / 100.
json FullFrame() {
    json bones = json::array();
    // Record i is i degrees, so a test can tell from a bone's angle which record drove it.
    // Quaternions go out as x, y, z, w, while the glm::quat constructor used further down takes w
    // first. Record 30, half angle 15 degrees, is written as about (0.259, 0, 0, 0.966).
    for (int i = 0; i < 51; ++i) {
        const glm::quat q = Engine::AngleAxis(static_cast<float>(i), {1, 0, 0});
        bones.push_back({{"rotation", {q.x, q.y, q.z, q.w}}, {"translation", {0, 0, 0}}, {"scale", {1, 1, 1}}});
    }
    // The leading 0.0 belongs to no motion. It shifts the list by one, so code that sets motion m
    // in a test must write element m + 1.
    json face = json::array({0.0});
    for (int i = 0; i < kFaceMotionCount; ++i) face.push_back(i / 100.0);
    return {{"fullDriverData", bones}, {"faceDriverData", face}};
}

std::shared_ptr<AnimationDriverInfo> Frame(const json& text) {
    // Goes through the JSON text and the real reader, so number narrowing and field checks apply
    // as they do to text from the host. EXPECT is used because ASSERT cannot return from a
    // function with a result. After a failed read the test goes on with the frame as it is.
    auto frame = std::make_shared<AnimationDriverInfo>();
    std::string error;
    EXPECT_TRUE(AnimationDriverInfo::Read(text.dump(), *frame, error)) << error;
    return frame;
}

// A rig that drives a face, as the avatar rig does.
class TestRig final : public CaptureRig {
public:
    // Empty until SetUp resolves it against the renderer. Apply passes this same object, so a test
    // that edits its indices changes what the next frame writes.
    CaptureFace face;

protected:
    void ResetFaceMotions() override { face.ResetMotions(); }
};

// A humanoid "Figure": "Hip" with every capture bone as a child, an animator whose humanoid
// map names them, and "Face" whose mesh has every face motion but "tongueOut", and
// "Fcl_EYE_Close".
class Capture : public ::testing::Test {
protected:
    void SetUp() override {
        // The host is made current before the fake net manager is built, and TearDown takes them
        // away in the opposite order. Keep that nesting when adding more bridge objects.
        Java::HostBridge::SetCurrent(host.bridge());
        net = std::make_unique<FakeNetMgr>();
        figure = Engine::GameObject::Create("Figure");
        hip = Engine::GameObject::Create("Hip");
        hip->SetParent(figure);
        // Value-initialised, so a humanoid bone that gets no name here stays an empty string. The
        // index is the HumanoidBone value.
        std::array<std::string, Engine::kHumanoidBoneCount> humanoid{};
        humanoid[static_cast<size_t>(HumanoidBone::Hips)] = "Hip";
        // Child object and map entry take their name from the same node, so they cannot drift
        // apart. The capture bones are siblings under "Hip", not a chain: turning one does not
        // turn another, which lets the tests check bones one by one.
        for (const auto& node : CaptureBoneNodes()) {
            Engine::GameObject::Create(node.name)->SetParent(hip);
            humanoid[static_cast<size_t>(node.bodyBone)] = node.name;
        }
        Engine::AnimatorController::Layer base;
        base.name = "Base";
        base.states = {{"Idle", 0, 0, nullptr, 1, true}};
        animator = figure->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(std::make_shared<Engine::AnimatorController>(
            "Rig", std::vector<Engine::AnimatorController::Layer>{base}, humanoid));

        auto mesh = std::make_shared<Engine::Mesh>("Face");
        mesh->set_vertices({{0, 0, 0}});
        for (const char* name : FaceMotionNames()) {
            // The index test skips a name that was already added. FaceMotionNames() repeats some:
            // motions 30 and 46 are both "mouthFrownLeft", and the two share one blend shape.
            if (std::string(name) != "tongueOut" && mesh->GetBlendShapeIndex(name) < 0) {
                mesh->AddBlendShapeFrame(name, 100, {{0, 0, 0}});
            }
        }
        mesh->AddBlendShapeFrame("Fcl_EYE_Close", 100, {{0, 0, 0}});
        auto faceObject = Engine::GameObject::Create("Face");
        faceObject->SetParent(figure);
        renderer = faceObject->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->set_sharedMesh(mesh);
        rig = std::make_shared<TestRig>();
        // The exact comparison checks both sides: the shape left out above is reported, and no
        // shape the mesh does have is reported as missing.
        std::vector<std::string> missing;
        rig->face = CaptureFace::Resolve(renderer, &missing);
        EXPECT_EQ(missing, std::vector<std::string>{"tongueOut"});
        // The detector is a singleton and outlives the fixture. It is reset here as well as in
        // TearDown, so a capture left running elsewhere cannot make the first StartCapture fail.
        AIDetect::Instance().ResetForTesting();
    }
    void TearDown() override {
        // The detector is reset first, while the event center, the net manager and the host are
        // still in place. The host pointer is cleared last; the host itself is a member and lives
        // until after TearDown.
        AIDetect::Instance().ResetForTesting();
        Common::EventCenter::ResetForTesting();
        Engine::Keyboard::Reset();
        net.reset();
        Java::HostBridge::SetCurrent(nullptr);
    }
    float Weight(const char* name) const {
        // Use it for shapes the mesh has. "tongueOut" would give a negative index.
        return renderer->GetBlendShapeWeight(renderer->sharedMesh()->GetBlendShapeIndex(name));
    }
    std::shared_ptr<Engine::Transform> Bone(HumanoidBone bone) const { return animator->GetBoneTransform(bone); }
    void Apply(const AnimationDriverInfo& frame, AIDetectType mode) {
        // Calls the apply step directly, without AIDetect, the host or the rig's driverInfo. The
        // pose and face tests therefore need no running capture, and the mode is the argument
        // here, not the rig's aiDetectType.
        ApplyCaptureFrame(frame, mode, *animator, rig->face);
    }
    std::vector<std::string> HostMethods() {
        std::vector<std::string> methods;
        // Keeps the full text of a call in the order the host received it, which is why the tests
        // match with HasSubstr and not with equality.
        for (const auto& call : host.Calls()) methods.push_back(call.text);
        return methods;
    }

    // Declared first, so it is built before the host and the engine and destroyed after them.
    ConsoleLines console;
    InProcessScriptedHost host;
    std::unique_ptr<FakeNetMgr> net;
    // Must stay above the scene objects: members are destroyed in reverse order, so the fixture
    // lets go of those before the engine ends.
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> figure, hip;
    std::shared_ptr<Engine::Animator> animator;
    std::shared_ptr<Engine::SkinnedMeshRenderer> renderer;
    // The one lasting strong reference to the rig. A test that resets it destroys the rig, even
    // while a capture is running.
    std::shared_ptr<TestRig> rig;
};

TEST(CaptureFrame, ReadsByFieldNameAndRefusesWrongTypes) {
    AnimationDriverInfo frame;
    std::string error;
    // An unknown field is skipped, and a record without a rotation is still a record. It keeps its
    // place with an empty list, so the records after it do not change index.
    ASSERT_TRUE(AnimationDriverInfo::Read(
        R"({"faceDriverData":[0,0.5],"extra":{"x":1},"fullDriverData":[{"rotation":[0,0,0,1]},{}]})", frame, error));
    ASSERT_EQ(frame.fullDriverData.size(), 2u);
    EXPECT_EQ(frame.fullDriverData[0].rotation, (std::vector<float>{0, 0, 0, 1}));
    EXPECT_TRUE(frame.fullDriverData[1].rotation.empty());
    EXPECT_EQ(frame.faceDriverData, (std::vector<float>{0, 0.5f}));
    // Read into the frame that was just filled: a successful read replaces the old content, so the
    // two records from before must be gone.
    ASSERT_TRUE(AnimationDriverInfo::Read("{}", frame, error));
    EXPECT_TRUE(frame.fullDriverData.empty());

    // The expected errors are matched as substrings. In the nesting row the object and its four
    // arrays make five levels, one past the limit, under a field that is otherwise ignored. The
    // last row adds eight characters of JSON around a string that already has the maximum length.
    const struct {
        std::string text;
        const char* error;
    } bad[] = {
        {"", "not a JSON object"},
        {"[1]", "not a JSON object"},
        {R"({"faceDriverData":"0.5"})", "faceDriverData is not an array of numbers"},
        {R"({"faceDriverData":[0,"x"]})", "faceDriverData is not an array of numbers"},
        {R"({"fullDriverData":{}})", "fullDriverData is not an array of bone records"},
        {R"({"fullDriverData":[1]})", "fullDriverData[0] is not a bone record"},
        {R"({"fullDriverData":[{"rotation":[0,0,true,1]}]})", "fullDriverData[0].rotation is not"},
        {R"({"a":[[[[1]]]]})", "nested deeper than 4"},
        {"{\"x\":\"" + std::string(kMaxCaptureFrameBytes, 'a') + "\"}", "larger than"},
    };
    // A marker value that no row contains. If a refused text had written any face values into the
    // frame, the 7 would be gone.
    frame.faceDriverData = {7};
    for (const auto& c : bad) {
        // Cut to 60 characters because the oversized row would otherwise flood a failure message.
        SCOPED_TRACE(c.text.substr(0, 60));
        EXPECT_FALSE(AnimationDriverInfo::Read(c.text, frame, error));
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_EQ(frame.faceDriverData, std::vector<float>{7});  // untouched
    }
}

TEST_F(Capture, StartAndStopAskTheHostAndMoveTheRig) {
    AIDetect& detect = AIDetect::Instance().SetRoleData(rig);
    // A refusal by the host must leave both sides idle: the detector does not count as capturing
    // and the rig's flag stays off. The next start then works without a stop in between.
    host.Answer("startDetect", JavaValue::Boolean(false));
    EXPECT_FALSE(detect.StartCapture(AIDetectType::Body));
    EXPECT_FALSE(detect.isCapture());
    EXPECT_FALSE(rig->enableMotionCapture);
    EXPECT_THAT(console.lines.back(), HasSubstr("Start Capture Failed!"));

    host.Answer("startDetect", JavaValue::Boolean(true));
    EXPECT_TRUE(detect.StartCapture(AIDetectType::FaceAndBody));
    EXPECT_TRUE(detect.isCapture());
    EXPECT_TRUE(rig->enableMotionCapture);
    EXPECT_EQ(rig->aiDetectType, AIDetectType::FaceAndBody);
    EXPECT_THAT(console.lines, ::testing::Contains("log: Start Capture!"));
    // A second start is turned down before the host is asked, and it must not change the running
    // mode: the rig stays on FaceAndBody although Face was requested.
    EXPECT_FALSE(detect.StartCapture(AIDetectType::Face));
    EXPECT_THAT(console.lines.back(), HasSubstr("Try to Start Capture! But already in Capturing!!"));
    EXPECT_EQ(rig->aiDetectType, AIDetectType::FaceAndBody);
    // Changing the mode during a capture reaches the rig at once and makes no host call, as the
    // call list at the end shows.
    detect.SetAIDetectType(AIDetectType::Face);
    EXPECT_EQ(rig->aiDetectType, AIDetectType::Face);

    // Frames arrive as OnAIDetectRsp; the newest replaces the one before.
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, FullFrame().dump());
    // ASSERT, because the next line dereferences the pointer.
    ASSERT_TRUE(rig->driverInfo);
    EXPECT_EQ(rig->driverInfo->fullDriverData.size(), 51u);
    // Wrapped in std::string, the argument type the listeners of this event take. This frame has
    // no bone records and replaces the full one as a whole, with nothing merged.
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, std::string(R"({"faceDriverData":[0,1]})"));
    EXPECT_EQ(rig->driverInfo->faceDriverData.size(), 2u);

    // A visible weight left by the capture. Stopping has to bring it back to 0 through the rig's
    // ResetFaceMotions, or the face would stay frozen in its last expression.
    rig->face.renderer->SetBlendShapeWeight(0, 40);
    EXPECT_TRUE(detect.StopCapture());
    EXPECT_THAT(console.lines, ::testing::Contains("log: Stop Capture!"));
    EXPECT_FALSE(rig->enableMotionCapture);
    EXPECT_FALSE(rig->driverInfo);
    EXPECT_EQ(renderer->GetBlendShapeWeight(0), 0.0f);
    EXPECT_FALSE(detect.StopCapture());
    EXPECT_THAT(console.lines.back(), HasSubstr("Try to Stop Capture! But NOT in Capturing!!"));
    // The listener went with the capture.
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, FullFrame().dump());
    EXPECT_FALSE(rig->driverInfo);
    // Two starts, the refused one and the accepted one, and one stop. The start during a capture
    // and the second stop never reached the host.
    EXPECT_THAT(HostMethods(),
                ::testing::ElementsAre(HasSubstr("startDetect"), HasSubstr("startDetect"), HasSubstr("stopDetect")));
}

TEST_F(Capture, WithoutALiveRigTheDetectorIsNeverLeftOn) {
    host.Answer("startDetect", JavaValue::Boolean(true));
    // No rig: the host is not asked.
    EXPECT_FALSE(AIDetect::Instance().StartCapture(AIDetectType::Face));
    EXPECT_THAT(console.lines.back(), HasSubstr("no rig"));
    EXPECT_TRUE(host.Calls().empty());

    AIDetect::Instance().SetRoleData(rig);
    ASSERT_TRUE(AIDetect::Instance().StartCapture(AIDetectType::Face));
    // The weak pointer proves that the detector does not own the rig. If it held a strong
    // reference, expired() would be false and the rest of the test would be checking a live rig.
    std::weak_ptr<TestRig> gone = rig;
    rig.reset();
    ASSERT_TRUE(gone.expired());
    // Frames for the gone rig are dropped; stopping still asks the host and goes idle.
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, FullFrame().dump());
    // Stopping succeeds with no rig left to reset. Otherwise the host would go on detecting for
    // nobody.
    EXPECT_TRUE(AIDetect::Instance().StopCapture());
    EXPECT_FALSE(AIDetect::Instance().isCapture());
    EXPECT_THAT(HostMethods(), ::testing::ElementsAre(HasSubstr("startDetect"), HasSubstr("stopDetect")));
}

TEST_F(Capture, AnUnreadableFrameIsOneErrorAndTheLastGoodFrameStays) {
    host.Answer("startDetect", JavaValue::Boolean(true));
    ASSERT_TRUE(AIDetect::Instance().SetRoleData(rig).StartCapture(AIDetectType::Face));
    std::vector<std::string> heard;
    // A second listener on the same event, added after the detector's own. It captures a local by
    // reference, so nothing may broadcast once the test body has ended; TearDown then clears the
    // listeners.
    Common::EventCenter::AddListener(GameEventDefine::OnAIDetectRsp,
                                     Common::Delegate<std::string>([&](std::string text) { heard.push_back(text); }));
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, std::string(R"({"faceDriverData":[0,1]})"));
    // Holds the pointer itself, so the later comparison checks that the rig still has the same
    // frame object and not just equal values.
    const auto good = rig->driverInfo;
    const size_t before = console.lines.size();
    // The text stops before its closing brace, so it is not complete JSON.
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, std::string(R"({"faceDriverData":"x")"));
    EXPECT_EQ(rig->driverInfo, good);
    ASSERT_EQ(console.lines.size(), before + 1);
    EXPECT_THAT(console.lines.back(), HasSubstr("error: AIDetect: the capture frame"));
    EXPECT_EQ(heard.size(), 2u);  // the other listener still got the text
}

TEST_F(Capture, BodyRecordsDriveTheAnimatorsHumanoidBones) {
    const auto frame = Frame(FullFrame());
    // Bones 3, 18 and 50 are checked below: one low record, one from the middle and the last, so a
    // shifted record table would show up as a wrong angle.
    Apply(*frame, AIDetectType::Body);
    // Record i is i degrees about the detector's x, the engine's -x.
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Neck)->rotation(), Engine::AngleAxis(3, {-1, 0, 0}), 1e-4f));
    EXPECT_TRUE(
        SameRotation(Bone(HumanoidBone::RightLittleDistal)->rotation(), Engine::AngleAxis(50, {-1, 0, 0}), 1e-4f));
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Head)->rotation(), Engine::AngleAxis(18, {-1, 0, 0}), 1e-4f));
    // The spine keeps only its turn about the vertical, after the hips (not captured).
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Spine)->rotation(), glm::quat(1, 0, 0, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Hips)->rotation(), glm::quat(1, 0, 0, 0), 1e-6f));
    // Body mode leaves the face alone.
    EXPECT_EQ(Weight("browDownLeft"), 0.0f);
}

TEST_F(Capture, TheAxesTurnIntoTheEnginesAndTheSpineKeepsItsYaw) {
    // (x, y, z, w) -> (-x, z, y, w): a turn about the detector's z is one about the engine's y.
    const glm::quat turn = Engine::AngleAxis(30, {0, 0, 1});
    // Record 1 drives the spine and record 5 the left upper arm. Both get the same turn, so any
    // difference in the result comes from the spine's own rule.
    json frame = FullFrame();
    frame["fullDriverData"][1]["rotation"] = {turn.x, turn.y, turn.z, turn.w};
    frame["fullDriverData"][5]["rotation"] = {turn.x, turn.y, turn.z, turn.w};
    // Must be set before Apply, because the spine's result builds on the hips' rotation at that
    // moment.
    Bone(HumanoidBone::Hips)->set_rotation(Engine::Euler(0, 10, 0));
    Apply(*Frame(frame), AIDetectType::Body);
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftUpperArm)->rotation(), Engine::Euler(0, 30, 0), 1e-4f));
    // The hips' 10 degrees plus the record's 30 give 40. The arm above got exactly 30: its record
    // is taken as a world rotation and the hips' yaw is not added.
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Spine)->rotation(), Engine::Euler(0, 40, 0), 1e-3f));
}

TEST_F(Capture, RecordsAFrameLacksOrCannotUseKeepTheAnimationsPose) {
    const glm::quat pose = Engine::Euler(0, 0, 20);
    // A turn about z, which no record in the full frame produces, so a bone still in this pose was
    // certainly not written.
    for (const auto& node : CaptureBoneNodes()) Bone(node.bodyBone)->set_rotation(pose);
    json frame = FullFrame();
    while (frame["fullDriverData"].size() > 20) frame["fullDriverData"].erase(20);  // 1 to 9, 18, 19 drive
    const double nan = std::numeric_limits<double>::quiet_NaN();
    frame["fullDriverData"][3]["rotation"] = {0, 0, 0};       // too short
    frame["fullDriverData"][4]["rotation"] = {0, 0, 0, 0};    // zero length
    frame["fullDriverData"][5]["rotation"] = {nan, 0, 0, 1};  // not finite (read as null: refused)
    frame["fullDriverData"][6]["rotation"] = {0, 0, 0, 2};    // normalised
    auto read = std::make_shared<AnimationDriverInfo>();
    std::string error;
    EXPECT_FALSE(AnimationDriverInfo::Read(frame.dump(), *read, error));  // NaN is no JSON number
    // The double is valid JSON but exceeds the float maximum of about 3.4e38, so it becomes
    // infinite when narrowed. Reading accepts it, and the check has to happen when the frame is
    // applied.
    frame["fullDriverData"][5]["rotation"] = {1e39, 0, 0, 1};             // past float: infinite
    read = Frame(frame);
    Apply(*read, AIDetectType::Body);
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftShoulder)->rotation(), pose, 1e-5f));  // record 4
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftUpperArm)->rotation(), pose, 1e-5f));  // record 5
    // Record 6 is usable: (0, 0, 0, 2) has length 2 and normalises to (0, 0, 0, 1), no turn at
    // all. The bone therefore leaves the preset pose, unlike its neighbours.
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftLowerArm)->rotation(), glm::quat(1, 0, 0, 0), 1e-5f));
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Neck)->rotation(), pose, 1e-5f));  // record 3
    // Record 19 is the last one kept, so this checks the edge from inside, and the thumb's record
    // 20 checks it from outside.
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftHand)->rotation(), Engine::AngleAxis(19, {-1, 0, 0}), 1e-4f));
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::LeftThumbProximal)->rotation(), pose, 1e-5f));  // record 20
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::RightHand)->rotation(), pose, 1e-5f));
}

TEST_F(Capture, FaceValuesDriveTheBlendShapes) {
    // The jaw has a dead zone up to 0.1, and the rest is stretched over the full range: (0.55 -
    // 0.1) / 0.9 = 0.5, weight 50. A value of 0.05 gives 0 and not a negative weight.
    struct Case {
        float jaw;
        float weight;
    } const jaws[] = {{0.05f, 0}, {0.1f, 0}, {0.55f, 50}, {1.0f, 100}};
    for (const auto& c : jaws) {
        json frame = FullFrame();
        frame["faceDriverData"][kJawOpenMotion + 1] = c.jaw;
        Apply(*Frame(frame), AIDetectType::Face);
        EXPECT_NEAR(Weight("jawOpen"), c.weight, 1e-3f) << c.jaw;
    }
    EXPECT_NEAR(Weight("browDownLeft"), 1, 1e-4f);     // motion 1: value 2 = 0.01
    // Motion 30 alone would give 30; motion 46 is written later with 0.46 and leaves 46.
    EXPECT_NEAR(Weight("mouthFrownLeft"), 46, 1e-3f);  // motions 30 and 46 share it: the last wins
    // Face mode reads no bone records.
    EXPECT_TRUE(SameRotation(Bone(HumanoidBone::Neck)->rotation(), glm::quat(1, 0, 0, 0), 1e-6f));

    // Eyes close is reset in every face frame; values past the 52 motions, and those that are
    // not finite, are ignored; a short face array leaves the rest.
    const int eyeClose = renderer->sharedMesh()->GetBlendShapeIndex("Fcl_EYE_Close");
    renderer->SetBlendShapeWeight(eyeClose, 80);
    json frame = FullFrame();
    for (int i = 0; i < 10; ++i) frame["faceDriverData"].push_back(0.9);
    // Element 2 is motion 1, "browDownLeft". The weight of 1 expected below is the one left by the
    // jaw loop, since this infinite value must not be written.
    frame["faceDriverData"][2] = 1e39;
    Apply(*Frame(frame), AIDetectType::FaceAndBody);
    EXPECT_EQ(renderer->GetBlendShapeWeight(eyeClose), 0.0f);
    EXPECT_NEAR(Weight("browDownLeft"), 1, 1e-4f);
    // Two elements hold just motion 0, whose 0.5 gives weight 50. Motion 1 has no value, so it
    // keeps its 1 and is not set to 0.
    Apply(*Frame(json{{"faceDriverData", {0, 0.5}}}), AIDetectType::Face);
    EXPECT_NEAR(Weight("browDownRight"), 50, 1e-4f);
    EXPECT_NEAR(Weight("browDownLeft"), 1, 1e-4f);

    // A face index the mesh does not have is never written.
    rig->face.faceBSIdxs[0] = 999;
    const size_t lines = console.lines.size();
    Apply(*Frame(FullFrame()), AIDetectType::Face);
    EXPECT_EQ(console.lines.size(), lines);
}

TEST_F(Capture, KeyAWritesTheFrameFaceValues) {
    const auto frame = Frame(json{{"faceDriverData", {0, 0.25, 1}}});
    Apply(*frame, AIDetectType::Face);
    // Without the key nothing is logged, and this also shows that SetUp leaves the console empty.
    EXPECT_TRUE(console.lines.empty());
    Engine::Keyboard::PressKey(Engine::KeyCode::A);
    // The step comes between the press and Apply, so that the frame is applied during an engine
    // frame in which A counts as pressed.
    engine.Step(0.1f);
    Apply(*frame, AIDetectType::Face);
    ASSERT_FALSE(console.lines.empty());
    // The raw list is written, with the unused element 0 and a separator after the last value.
    EXPECT_EQ(console.lines.back(), "log: 0, 0.25, 1, ");
}

}  // namespace
}  // namespace Tamsel::Testing
