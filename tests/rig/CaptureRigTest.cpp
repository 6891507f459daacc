// The avatar rig as the capture rig: a demo avatar whose face object carries the role
// controller's animator, fed capture frames through the capture controller.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "avatar/capture/AIDetect.h"
#include "bridge/GameEventDefine.h"
#include "core/events/EventCenter.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Rotation.h"
#include "platform/model/DemoClips.h"
#include "platform/model/ModelAsset.h"
#include "tests/bridge/BridgeFakes.h"
#include "tests/bridge/ScriptedHost.h"
#include "tests/rig/RigFixture.h"

namespace Tamsel::Testing {
namespace {

using Java::JavaValue;
using json = nlohmann::json;

// 51 bone records, record i turned by i degrees about the detector's x axis (the engine's
// -x), and 53 face values, value i + 1 = motion i / 100.
std::string FullFrame() {
    json bones = json::array();
    for (int i = 0; i < 51; ++i) {
        const glm::quat q = Engine::AngleAxis(static_cast<float>(i), {1, 0, 0});
        bones.push_back({{"rotation", {q.x, q.y, q.z, q.w}}});
    }
    json face = json::array({0.0});
    for (int i = 0; i < kFaceMotionCount; ++i) face.push_back(i / 100.0);
    return json{{"fullDriverData", bones}, {"faceDriverData", face}}.dump();
}

class CaptureRigTest : public RigFixture {
protected:
    void SetUp() override {
        RigFixture::SetUp();
        Java::HostBridge::SetCurrent(host.bridge());
        net = std::make_unique<FakeNetMgr>();
        AIDetect::Instance().ResetForTesting();
        avatar = Avatar(true);
        animator = avatar.face->AddComponent<Engine::Animator>();
        Engine::AnimatorControllerDesc desc;
        std::string error;
        ASSERT_TRUE(Engine::AnimatorControllerDesc::Parse(Model::DemoControllerJson(), desc, error)) << error;
        auto clips = RigDemo::DemoModel("RoleAnims.glb");
        ASSERT_TRUE(clips);
        auto controller = Engine::AnimatorController::Bind(
            desc, [clips](const std::string&) { return std::shared_ptr<const Model::ModelAsset>(clips); }, error);
        ASSERT_TRUE(controller) << error;
        animator->set_runtimeAnimatorController(controller);
        host.Answer("startDetect", JavaValue::Boolean(true));
    }
    void TearDown() override {
        AIDetect::Instance().ResetForTesting();
        Common::EventCenter::ResetForTesting();
        net.reset();
        Java::HostBridge::SetCurrent(nullptr);
        RigFixture::TearDown();
    }
    // Whether the capture bone's humanoid transform is turned, against its parent capture bone,
    // as the two records give it (the spine's settling after the bones moves whole chains, not
    // one bone against its parent). False for a bone whose parent is no capture bone.
    bool Turned(const CaptureBoneNode& node) const {
        auto t = animator->GetBoneTransform(node.bodyBone);
        auto* parent = t ? t->parentTransform() : nullptr;
        const CaptureBoneNode* above = nullptr;
        for (const auto& n : CaptureBoneNodes()) {
            if (parent && parent->name() == n.name) above = &n;
        }
        if (!above) return false;
        const glm::quat local = glm::inverse(parent->rotation()) * t->rotation();
        const glm::quat want = Engine::AngleAxis(static_cast<float>(node.idx - above->idx), {-1, 0, 0});
        const glm::quat got = glm::dot(local, want) < 0 ? -local : local;
        const glm::quat off = got - want;  // a degree apart is about 0.009 in a component
        return std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z), std::abs(off.w)}) < 1e-3f;
    }
    // The capture bones whose parents are capture bones too.
    std::vector<CaptureBoneNode> Chained() const {
        std::vector<CaptureBoneNode> chained;
        for (const auto& node : CaptureBoneNodes()) {
            auto t = animator->GetBoneTransform(node.bodyBone);
            auto* parent = t ? t->parentTransform() : nullptr;
            for (const auto& n : CaptureBoneNodes()) {
                if (parent && parent->name() == n.name) chained.push_back(node);
            }
        }
        return chained;
    }
    float Weight(int motion) const {
        return avatar.rig->faceSkinned->GetBlendShapeWeight(avatar.rig->captureFace.faceBSIdxs[motion]);
    }

    InProcessScriptedHost host;
    std::unique_ptr<FakeNetMgr> net;
    RigDemo::DemoAvatar avatar;
    std::shared_ptr<Engine::Animator> animator;
};

TEST_F(CaptureRigTest, TheFrameTurnsTheBonesAndSetsTheFaceAsTheModeSays) {
    const struct {
        AIDetectType mode;
        bool bones, face;
    } cases[] = {
        {AIDetectType::Face, false, true},
        {AIDetectType::Body, true, false},
        {AIDetectType::FaceAndBody, true, true},
    };
    ASSERT_EQ(avatar.rig->captureFace.renderer, avatar.rig->faceSkinned);
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ASSERT_TRUE(AIDetect::Instance().SetRoleData(avatar.rig).StartCapture(c.mode));
        Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, FullFrame());
        ASSERT_TRUE(avatar.rig->driverInfo);
        Frame();
        const auto chained = Chained();
        ASSERT_GE(chained.size(), 30u);  // the arms, hands, fingers and head
        for (const auto& node : chained) EXPECT_EQ(Turned(node), c.bones) << node.name;
        for (int motion : {3, 10, 43}) EXPECT_NEAR(Weight(motion), c.face ? motion : 0.0f, 1e-3f) << motion;
        // Stopping resets the face; the animation poses the bones again.
        ASSERT_TRUE(AIDetect::Instance().StopCapture());
        EXPECT_FALSE(avatar.rig->enableMotionCapture);
        for (int motion : {3, 10, 43}) EXPECT_EQ(Weight(motion), 0.0f) << motion;
        Frame();
        EXPECT_FALSE(Turned(CaptureBoneNodes()[9]));  // "Head"
    }
}

TEST_F(CaptureRigTest, WithCaptureOffOrNoFrameTheRigAppliesNothing) {
    avatar.rig->SetDriverInfo(std::make_shared<AnimationDriverInfo>());
    AnimationDriverInfo frame;
    std::string error;
    ASSERT_TRUE(AnimationDriverInfo::Read(FullFrame(), frame, error)) << error;
    avatar.rig->SetDriverInfo(std::make_shared<AnimationDriverInfo>(frame));
    Frame();  // capture is off
    EXPECT_FALSE(Turned(CaptureBoneNodes()[9]));
    EXPECT_EQ(Weight(10), 0.0f);
    avatar.rig->StartMotionCapture(AIDetectType::FaceAndBody);
    avatar.rig->SetDriverInfo(nullptr);
    Frame();  // no frame yet
    EXPECT_FALSE(Turned(CaptureBoneNodes()[9]));
    avatar.rig->SetDriverInfo(std::make_shared<AnimationDriverInfo>(frame));
    Frame();
    EXPECT_TRUE(Turned(CaptureBoneNodes()[9]));
    EXPECT_NEAR(Weight(10), 10.0f, 1e-3f);
}

TEST_F(CaptureRigTest, AFrameForADestroyedRigIsDropped) {
    ASSERT_TRUE(AIDetect::Instance().SetRoleData(avatar.rig).StartCapture(AIDetectType::FaceAndBody));
    std::weak_ptr<RoleBoneData> gone = avatar.rig;
    Engine::DestroyImmediate(avatar.root);
    animator.reset();
    avatar = {};
    ASSERT_TRUE(gone.expired());
    Common::EventCenter::Broadcast(GameEventDefine::OnAIDetectRsp, FullFrame());
    Frame();
    EXPECT_FALSE(AIDetect::Instance().boneData());
    EXPECT_TRUE(AIDetect::Instance().StopCapture());
    EXPECT_FALSE(AIDetect::Instance().isCapture());
}

}  // namespace
}  // namespace Tamsel::Testing
