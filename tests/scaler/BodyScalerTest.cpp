// The body scaler on a small humanoid: wanted world scales every frame, inheritance by
// unlisted bones, the foot pitch, the exchange forms, missing regions and zero scales.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "avatar/scaler/BodyScaler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "tests/spatial/SpatialMatchers.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

using Engine::HumanoidBone;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct BoneSpec {
    const char* name;
    const char* parent;  // empty: under the figure
    // LastBone marks a bone without a humanoid slot, here the breast bones and the fingers.
    HumanoidBone humanoid;
};

// A humanoid "Figure": the 23 region bones and fingers below the hands, each 0.1 up from its
// parent; every bone starts with local scale 2 so that world scales compound.
const std::vector<BoneSpec>& Skeleton() {
    using HB = HumanoidBone;
    // Parents must stand before their children, because Build looks up each parent in the
    // hierarchy made so far. The 25 entries are the 23 region bones and two fingers, which belong
    // to no region and show what is inherited.
    static const std::vector<BoneSpec> bones{
        {"Hip", "", HB::Hips},
        {"Spine", "Hip", HB::Spine},
        {"Chest", "Spine", HB::UpperChest},
        {"Bust01_L", "Chest", HB::LastBone},
        {"Bust01_R", "Chest", HB::LastBone},
        {"Neck", "Chest", HB::Neck},
        {"Head", "Neck", HB::Head},
        {"Shoulder_L", "Chest", HB::LeftShoulder},
        {"UpperArm_L", "Shoulder_L", HB::LeftUpperArm},
        {"LowerArm_L", "UpperArm_L", HB::LeftLowerArm},
        {"Hand_L", "LowerArm_L", HB::LeftHand},
        {"Finger_L", "Hand_L", HB::LastBone},
        {"Shoulder_R", "Chest", HB::RightShoulder},
        {"UpperArm_R", "Shoulder_R", HB::RightUpperArm},
        {"LowerArm_R", "UpperArm_R", HB::RightLowerArm},
        {"Hand_R", "LowerArm_R", HB::RightHand},
        {"Finger_R", "Hand_R", HB::LastBone},
        {"UpperLeg_L", "Hip", HB::LeftUpperLeg},
        {"LowerLeg_L", "UpperLeg_L", HB::LeftLowerLeg},
        {"Foot_L", "LowerLeg_L", HB::LeftFoot},
        {"Toe_L", "Foot_L", HB::LeftToes},
        {"UpperLeg_R", "Hip", HB::RightUpperLeg},
        {"LowerLeg_R", "UpperLeg_R", HB::RightLowerLeg},
        {"Foot_R", "LowerLeg_R", HB::RightFoot},
        {"Toe_R", "Foot_R", HB::RightToes},
    };
    return bones;
}

class Scaler : public ::testing::Test {
protected:
    void SetUp() override { Build(true); }
    // Bones, animator and controller have to be in place before the scaler is added, since it
    // collects its bones and reads their world scales at that point. With false, only the right
    // breast bone is left out.
    void Build(bool withBreasts) {
        figure = Engine::GameObject::Create("Figure");
        std::array<std::string, Engine::kHumanoidBoneCount> humanoid{};
        for (const auto& spec : Skeleton()) {
            if (!withBreasts && std::string(spec.name) == "Bust01_R") continue;
            auto bone = Engine::GameObject::Create(spec.name);
            // An empty parent name means the figure itself. The local position and scale are set
            // after this, once the parent they are relative to is final.
            bone->SetParent(*spec.parent ? figure->transform().Find(Path(spec.name)) : figure);
            bone->transform().set_localPosition({0, 0.1f, 0});
            bone->transform().set_localScale({2, 2, 2});
            // The array is indexed by humanoid slot and holds bone names; slots that no entry
            // names stay empty.
            if (spec.humanoid != HumanoidBone::LastBone) humanoid[static_cast<size_t>(spec.humanoid)] = spec.name;
        }
        Engine::AnimatorController::Layer base;
        base.name = "Base";
        base.states = {{"Idle", 0, 0, nullptr, 1, true}};
        // The scaler brings its animator; the controller is set before the scaler is enabled.
        auto animator = figure->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(std::make_shared<Engine::AnimatorController>(
            "Body", std::vector<Engine::AnimatorController::Layer>{base}, humanoid));
        scaler = figure->AddComponent<BodyScaler>();
    }
    // The path below the figure of a bone's parent.
    static std::string Path(const std::string& name) {
        // Climbs the table by recursion. Hip has no parent and gives an empty path, Spine gives
        // "Hip" and Chest gives "Hip/Spine". The empty case is handled apart so that no path
        // starts with a slash.
        std::string parent;
        for (const auto& spec : Skeleton()) {
            if (spec.name == name) parent = spec.parent;
        }
        if (parent.empty()) return "";
        const std::string above = Path(parent);
        return above.empty() ? parent : above + "/" + parent;
    }
    Engine::Transform& Bone(const std::string& name) const {
        const std::string above = Path(name);
        return figure->transform().Find(above.empty() ? name : above + "/" + name)->transform();
    }

    // Declared first, so it exists before the engine and the figure and is destroyed after them.
    ConsoleLines console;
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> figure;
    std::shared_ptr<BodyScaler> scaler;
};

TEST_F(Scaler, EveryListedBoneGetsItsRegionsWorldScaleEachFrame) {
    EXPECT_EQ(scaler->boneList.size(), 23u);
    // The list holds its bones weakly, so the pointer has to be locked before it is compared.
    EXPECT_EQ(scaler->boneList[3]->bone.lock().get(), &Bone("Bust01_L"));
    EXPECT_EQ(scaler->boneDict.Find(BoneScaleType::Hand)->size(), 2u);
    // Hip and Spine each have local scale 2, so the world scale of Spine is 2 * 2 = 4 before the
    // first frame.
    EXPECT_TRUE(Near(scaler->boneList[1]->userScale, {4, 4, 4}));  // the world scale at creation
    engine.Step(0.1f);
    for (const auto& spec : Skeleton()) {
        SCOPED_TRACE(spec.name);
        const std::string name = spec.name;
        // Regions start at 1, so every listed bone ends at world scale 1 whatever its parents had.
        // A finger keeps its local 2 below a hand at 1 and ends at 2.
        const glm::vec3 expected = name.starts_with("Finger") ? glm::vec3(2) : glm::vec3(1);
        EXPECT_TRUE(Near(Bone(name).lossyScale(), expected, 1e-4f));
    }
    // One region drives both hands. The fingers follow with 1.2 * 2 = 2.4, while the lower arms
    // above the hands keep their own region's 1.
    ASSERT_TRUE(scaler->SetBoneScale(BoneScaleType::Hand, 1.2f, 1.2f, 1.2f));
    engine.Step(0.1f);
    EXPECT_TRUE(Near(Bone("Hand_L").lossyScale(), glm::vec3(1.2f), 1e-4f));
    EXPECT_TRUE(Near(Bone("Hand_R").lossyScale(), glm::vec3(1.2f), 1e-4f));
    EXPECT_TRUE(Near(Bone("Finger_R").lossyScale(), glm::vec3(2.4f), 1e-4f));  // its own 2, inherited
    EXPECT_TRUE(Near(Bone("LowerArm_R").lossyScale(), glm::vec3(1), 1e-4f));
    EXPECT_TRUE(console.lines.empty());
}

TEST_F(Scaler, TheFeetArePitchedWhileTheFootRotationIsOn) {
    scaler->SetFootRot(true);
    EXPECT_EQ(scaler->rotAngle, 15.0f);
    // The pitch is applied on top of the foot's current local rotation, which starts at none, so
    // the first frame gives exactly 15 degrees about x.
    engine.Step(0.1f);
    EXPECT_TRUE(SameRotation(Bone("Foot_L").localRotation(), Engine::Euler(15, 0, 0), 1e-4f));
    EXPECT_TRUE(SameRotation(Bone("Foot_R").localRotation(), Engine::Euler(15, 0, 0), 1e-4f));
    // Without an animation setting the feet again each frame, the pitch adds up.
    engine.Step(0.1f);
    EXPECT_TRUE(SameRotation(Bone("Foot_L").localRotation(), Engine::Euler(30, 0, 0), 1e-4f));
    // Switching the rotation off stops further pitching but does not undo what was added, so the
    // foot stays at 30 degrees.
    scaler->SetFootRot(false);
    engine.Step(0.1f);
    EXPECT_TRUE(SameRotation(Bone("Foot_L").localRotation(), Engine::Euler(30, 0, 0), 1e-4f));
}

TEST_F(Scaler, TheExchangeForms) {
    auto exported = scaler->ExportData();
    std::vector<int> keys = exported.Keys();
    // The exported keys are the region numbers, and each value is a list of x, y and z.
    EXPECT_EQ(keys, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(*exported.Find(0), (std::vector<float>{1, 1, 1}));

    // Setters write into the stored fields; an import replaces the entries instead.
    ASSERT_TRUE(scaler->SetBoneScaleX(BoneScaleType::Neck, 0.5f));
    EXPECT_EQ(scaler->neck.x, 0.5f);
    BodyShapeMap in;
    // Key 2 is the chest region. Its entry is replaced, so reading the region gives 1.1 while the
    // chest field keeps 1. The unknown key 42 is added as a region of its own, giving 14 + 1 = 15
    // entries, and importing the same map twice adds no more.
    in.Add(2, {1.1f, 1.1f, 1.1f});
    in.Add(42, {3, 3, 3});
    scaler->ImportData(&in);
    scaler->ImportData(&in);
    EXPECT_TRUE(Near(scaler->GetBoneScale(BoneScaleType::Chest).value, glm::vec3(1.1f)));
    EXPECT_EQ(scaler->chest.x, 1.0f);
    EXPECT_EQ(scaler->GetBoneScaleZ(static_cast<BoneScaleType>(42)).value, 3.0f);
    EXPECT_EQ(scaler->ExportData().size(), 15u);
    // A null map is accepted and does nothing that the checks after Clear would notice.
    scaler->ImportData(nullptr);
    scaler->Clear();
    EXPECT_EQ(scaler->neck.x, 1.0f);
    EXPECT_TRUE(Near(scaler->GetBoneScale(BoneScaleType::Chest).value, glm::vec3(1)));
    // This value does not survive disabling and enabling: the chest reads 1 again. The imported
    // region 42 is gone as well, which brings the count back to 14.
    ASSERT_TRUE(scaler->SetBoneScale(BoneScaleType::Chest, glm::vec3(1.3f)));
    // Re-enabling restores the stored fields.
    scaler->set_enabled(false);
    scaler->set_enabled(true);
    EXPECT_TRUE(Near(scaler->GetBoneScale(BoneScaleType::Chest).value, glm::vec3(1)));
    EXPECT_EQ(scaler->ExportData().size(), 14u);

    // Assets: Copy takes a body shape, CopyTo writes one.
    BodyScaleData data;
    data.toe.y = 0.7f;
    ASSERT_TRUE(scaler->Copy(data));
    EXPECT_EQ(scaler->toe.y, 0.7f);
    // A setter used after Copy still reaches the stored field, so CopyTo writes both the copied
    // toe value and this head value. The type of each written entry stays that of its region.
    scaler->SetBoneScaleZ(BoneScaleType::Head, 0.9f);
    BodyScaleData out;
    ASSERT_TRUE(scaler->CopyTo(out));
    EXPECT_EQ(out.head.z, 0.9f);
    EXPECT_EQ(out.toe.y, 0.7f);
    EXPECT_EQ(out.toe.type, BoneScaleType::Toe);
    Engine::OrderedMap<int, BoneScaleData*> byNumber;
    BoneScaleData wide(BoneScaleType::Hip);
    wide.x = 1.5f;
    // The map holds plain pointers and owns nothing, so the entries must outlive the call.
    byNumber.Add(5, &wide);
    ASSERT_TRUE(scaler->SetBodyScale(byNumber));
    EXPECT_EQ(scaler->hip.x, 1.5f);
}

TEST_F(Scaler, MissingRegionsAreErrorResults) {
    const auto missing = static_cast<BoneScaleType>(20);
    EXPECT_THAT(scaler->SetBoneScale(missing, 1, 1, 1).error, HasSubstr("no region 20"));
    EXPECT_FALSE(scaler->GetBoneScale(missing));
    EXPECT_FALSE(scaler->GetBoneScaleY(missing));
    EXPECT_FALSE(scaler->SetBoneScaleY(missing, 2));
    Engine::OrderedMap<int, BoneScaleData*> map;
    // Both entries carry the type Head, yet the one under key 20 fails: the key picks the region,
    // not the type inside the entry.
    BoneScaleData a(BoneScaleType::Head), b(BoneScaleType::Head);
    a.x = 2;
    map.Add(0, &a);
    map.Add(20, &b);
    EXPECT_FALSE(scaler->SetBodyScale(map));
    // A failed call is not rolled back, so a caller that gets an error may already have changed
    // some regions.
    EXPECT_EQ(scaler->head.x, 2.0f);  // entries before the missing one are written
}

TEST_F(Scaler, ZeroScalesNeverMakeNaN) {
    // A parent at 0 on x: its children's factor is 0 there and they keep their local x.
    Bone("Spine").set_localScale({0, 1, 1});
    scaler->SetBoneScale(BoneScaleType::Body, 0, 1, 1);
    engine.Step(0.1f);
    for (const auto& spec : Skeleton()) {
        SCOPED_TRACE(spec.name);
        const glm::vec3 local = Bone(spec.name).localScale();
        // Dividing by a zero world scale could give infinity as well as NaN, and isfinite rules
        // out both.
        EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y) && std::isfinite(local.z));
    }
    // Below a parent whose world x is 0, no local value could bring the chest to 1, so its 2 is
    // kept. The axes are handled separately: y still reaches 1.
    EXPECT_EQ(Bone("Chest").localScale().x, 2.0f);
    EXPECT_NEAR(Bone("Chest").lossyScale().y, 1.0f, 1e-4f);
    // A bone at 0 itself takes its parent's world scale as the factor.
    scaler->SetBoneScale(BoneScaleType::Body, 1, 1, 1);
    // With a world x of 0 there is no ratio to correct the bone by, so the parent's scale stands
    // in and Spine comes back to 1. Chest reaches 1 in the same frame, which needs parents to be
    // scaled before their children.
    Bone("Spine").set_localScale({0, 1, 1});
    engine.Step(0.1f);
    EXPECT_NEAR(Bone("Spine").lossyScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(Bone("Chest").lossyScale().x, 1.0f, 1e-4f);
}

TEST(ScalerWithoutBreasts, InitLogsAndSkipsTheRegion) {
    ConsoleLines console;
    Engine::Engine engine;
    auto figure = Engine::GameObject::Create("Figure");
    auto chest = Engine::GameObject::Create("Chest");
    chest->SetParent(figure);
    // Only the left breast bone exists. The region needs both, so it is dropped as a whole with
    // one error instead of being set up for one side.
    Engine::GameObject::Create("Bust01_L")->SetParent(chest);
    std::array<std::string, Engine::kHumanoidBoneCount> humanoid{};
    humanoid[static_cast<size_t>(HumanoidBone::UpperChest)] = "Chest";
    // The controller names a head bone that the figure does not have. It gets no entry in the
    // list, and unlike the breast bones it causes no log line.
    humanoid[static_cast<size_t>(HumanoidBone::Head)] = "NoHead";
    auto animator = figure->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(std::make_shared<Engine::AnimatorController>(
        "Body", std::vector<Engine::AnimatorController::Layer>{}, humanoid));
    auto scaler = figure->AddComponent<BodyScaler>();
    EXPECT_THAT(console.lines, ElementsAre("error: 胸部的骨骼不存在"));
    ASSERT_EQ(scaler->boneList.size(), 1u);  // only the chest; no scaler for bones the animator lacks
    EXPECT_FALSE(scaler->boneDict.ContainsKey(BoneScaleType::Breast));
    // The scaler brought no second animator; on a bare object it brings one.
    EXPECT_EQ(scaler->animator, animator);
    auto bare = Engine::GameObject::Create("Bare");
    auto alone = bare->AddComponent<BodyScaler>();
    EXPECT_TRUE(bare->GetComponent<Engine::Animator>());
    EXPECT_EQ(alone->animator, bare->GetComponent<Engine::Animator>());
}

}  // namespace
}  // namespace Tamsel::Testing
