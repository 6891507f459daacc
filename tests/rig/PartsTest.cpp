// Garments combined onto the shared skeleton, mounted props, the per-frame step, the rig's
// end, the pet dresser and the rig registry.
#include <functional>

#include "avatar/rig/RoleBoneMgr.h"
#include "avatar/rig/SkinnedUtil.h"
#include "platform/engine/Rotation.h"
#include "tests/rig/RigFixture.h"

namespace Tamsel::Testing {
namespace {

using glm::vec3;

// Dresses demo avatars and checks the rig's records, the object tree and the skinned vertices.
// CombineSkinned binds a garment to the avatar's skeleton and records it in dataDict, while
// MountSkinned hangs a prop on one bone and records it in mountDict; the same key may be used in
// both. Frame then runs a step, in which the rig places bones, feet and hip and pending
// destructions take effect, so many checks come in pairs around it. Refusals are read from the
// lines sent to the host. The last tests cover the pet dresser, the rig registry and skeletons
// with bones missing.
class PartsTest : public RigFixture {
public:
    // The key must be present, since the result of Find is dereferenced unchecked; tests that
    // expect no part call Find themselves.
    RoleBoneData::Data& PartOf(RoleBoneData& rig, int key) { return **rig.dataDict.Find(key); }
    std::shared_ptr<Engine::GameObject> Prop(RoleBoneData& rig, int key) { return *rig.mountDict.Find(key); }
    // The point between the feet, which the rig is to hold still while the legs change length.
    static vec3 Midpoint(RoleBoneData& rig) {
        return (rig.GetBonePosition("Foot_L") + rig.GetBonePosition("Foot_R")) * 0.5f;
    }
};

// Gives bone and parent name in the order of the records, so one comparison covers which bones
// were kept, where they hang and how they are sorted.
std::vector<std::string> Names(const std::vector<RoleBoneData::TransInfo>& infos) {
    std::vector<std::string> names;
    for (const auto& info : infos) names.push_back(info.transform->name() + " under " + info.parentName);
    return names;
}

TEST_F(PartsTest, CombiningRebindsThePartAndHangsItsOwnBonesUnderTheSkeleton) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    auto skirt = RigDemo::Instantiate("Skirt.glb");
    auto renderer = skirt->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    // Kept from before combining, to show afterwards that the renderer got a mesh of its own and
    // no longer uses the one it came with.
    const auto sharedMesh = renderer->sharedMesh();
    auto ownRoot = skirt->transform().Find("Root");
    rig.CombineSkinned(skirt, RigDemo::kSkirtKey);

    auto& part = PartOf(rig, RigDemo::kSkirtKey);
    EXPECT_EQ(skirt->transform().parent(), avatar.root);
    EXPECT_FALSE(Engine::IsAlive(ownRoot));  // the part's own skeleton copy is gone
    // Children are visited last to first.
    EXPECT_EQ(Names(part.extraInfos), (std::vector<std::string>{"Skirt_B under Hip", "Skirt_F under Hip"}));
    EXPECT_EQ(part.extraInfos[0].transform->parentTransform(), rig.GetBoneT("Hip").get());
    // Entry 0 belongs to Skirt_B, the first in extraInfos; the stored offset is the bone's place
    // relative to Hip before any shaping.
    EXPECT_EQ(part.originVec[0], vec3(0.0f, -0.1f, -0.1f));
    const auto bones = renderer->bones();
    ASSERT_EQ(bones.size(), 4u);
    EXPECT_EQ(bones[0], rig.GetBoneT("Root"));
    EXPECT_EQ(bones[1], rig.GetBoneT("Hip"));
    // The renderer's bones keep the order the mesh indexes them by (Root, Hip, Skirt_F, Skirt_B),
    // while extraInfos runs the other way. Skirt_F is therefore bone 2 but record 1, and the map
    // below gives the bone index.
    EXPECT_EQ(bones[2], part.extraInfos[1].transform);
    EXPECT_EQ(renderer->rootBone(), rig.GetBoneT("Root"));
    EXPECT_NE(renderer->sharedMesh(), sharedMesh);
    EXPECT_EQ(renderer->sharedMesh(), part.mesh);
    EXPECT_EQ(part.map.at("Skirt_F"), 2);
    EXPECT_EQ(part.root, rig.GetBoneT("Root"));
    EXPECT_TRUE(host.empty());

    // The dressed avatar skins where the parts were authored: the skirt's vertices sit on the
    // body's hip as the model put them.
    Frame();
    std::vector<vec3> world, normals;
    renderer->SkinnedWorld(world, normals);
    std::vector<vec3> authored;
    // A second, uncombined skirt still on its own skeleton gives the authored positions to compare
    // with.
    auto fresh = RigDemo::Instantiate("Skirt.glb");
    fresh->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->SkinnedWorld(authored, normals);
    ASSERT_EQ(world.size(), authored.size());
    for (size_t v = 0; v < world.size(); ++v) EXPECT_TRUE(Near(world[v], authored[v], 2e-5f)) << v;
}

// The edge cases of combining, mounting and removing, one case each on a fresh rig.
TEST_F(PartsTest, PartsAndProps) {
    // The check gets the test object as well as the rig, because a lambda without captures cannot
    // otherwise reach the fixture's helpers and host lines.
    struct Case {
        const char* what;
        std::function<void(PartsTest&, RoleBoneData&)> check;
    };
    const Case cases[] = {
        {"combining over a key destroys the old part's copy and own bones, not its object",
         [](PartsTest& t, RoleBoneData& rig) {
             auto first = RigDemo::Instantiate("Skirt.glb");
             rig.CombineSkinned(first, 5);
             // A weak pointer shows the mesh copy being released without keeping it alive itself.
             std::weak_ptr<Engine::Mesh> copy = t.PartOf(rig, 5).mesh;
             // This pointer keeps the transform's memory readable after its object is destroyed;
             // IsAlive tells whether the engine still counts it as living.
             auto skirtF = t.PartOf(rig, 5).extraInfos[1].transform;
             rig.CombineSkinned(RigDemo::Instantiate("Top.glb"), 5);
             EXPECT_TRUE(copy.expired());
             EXPECT_FALSE(skirtF->gameObject().IsAlive());
             EXPECT_TRUE(first->IsAlive());
             EXPECT_EQ(t.PartOf(rig, 5).obj->name(), "Top");
         }},
        {"an object without \"Root\" is refused after the key's part went",
         [](PartsTest& t, RoleBoneData& rig) {
             rig.CombineSkinned(RigDemo::Instantiate("Skirt.glb"), 5);
             auto loose = Engine::GameObject::Create("Loose");
             // The old part is removed before the new object is examined, so a refusal here leaves
             // the key empty rather than with the skirt.
             rig.CombineSkinned(loose, 5);
             EXPECT_FALSE(rig.dataDict.Find(5));
             EXPECT_TRUE(t.HostSaid("5 UnityInfo Invalid combine GameObject: Loose"));
             EXPECT_FALSE(loose->transform().parent());
         }},
        {"an object combines once: its \"Root\" is gone afterwards",
         [](PartsTest& t, RoleBoneData& rig) {
             auto top = RigDemo::Instantiate("Top.glb");
             rig.CombineSkinned(top, 5);
             // The first combining destroyed the object's own Root, so the second attempt is
             // refused as invalid, and the record under key 5 stays.
             rig.CombineSkinned(top, 6);
             EXPECT_TRUE(t.HostSaid("Invalid combine GameObject: Top"));
             EXPECT_TRUE(rig.dataDict.Find(5));
             EXPECT_FALSE(rig.dataDict.Find(6));
         }},
        {"a part without a renderer stays under the rig, unrecorded and silent",
         [](PartsTest& t, RoleBoneData& rig) {
             auto bare = Engine::GameObject::Create("Bare");
             // The Root child gets the object past the check for an invalid part; it then turns
             // out to have no renderer.
             Engine::GameObject::Create("Root")->SetParent(bare);
             rig.CombineSkinned(bare, 5);
             EXPECT_FALSE(rig.dataDict.Find(5));
             EXPECT_EQ(bare->transform().parent(), rig.gameObject());
             EXPECT_TRUE(t.host.empty());
         }},
        {"a part whose renderer has no mesh is refused whole",
         [](PartsTest& t, RoleBoneData& rig) {
             auto top = RigDemo::Instantiate("Top.glb");
             top->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->set_sharedMesh(nullptr);
             rig.CombineSkinned(top, 5);
             EXPECT_FALSE(rig.dataDict.Find(5));
             // The object's own skeleton and its missing parent show that the refusal came before
             // anything was moved.
             EXPECT_TRUE(top->transform().Find("Root"));
             EXPECT_FALSE(top->transform().parent());
             EXPECT_EQ(t.HostErrors(), 1);
         }},
        {"a key holds a part and a prop; Remove forgets the prop and leaves the part",
         [](PartsTest& t, RoleBoneData& rig) {
             rig.CombineSkinned(RigDemo::Instantiate("Skirt.glb"), 5);
             auto hat = RigDemo::Instantiate("Hat.glb");
             rig.MountSkinned(hat, 5, MountPoint::Head);
             // With both kinds under one key, a call to Remove takes the prop's record first. It
             // takes a second call to remove the part.
             rig.Remove(5);
             EXPECT_FALSE(rig.mountDict.Find(5));
             EXPECT_TRUE(rig.dataDict.Find(5));
             // Runs a frame so that a deferred destruction would show; the hat is still alive and
             // still on the head, so Remove drops just the record.
             t.Frame();
             EXPECT_TRUE(hat->IsAlive());
             EXPECT_EQ(hat->transform().parent(), rig.GetBoneT("Head")->gameObject().shared_from_this());
             rig.Remove(5);
             EXPECT_FALSE(rig.dataDict.Find(5));
             rig.Remove(5);  // nothing left: nothing happens
         }},
        {"a forgotten prop survives a new mount; a remembered one is destroyed at the frame's end",
         [](PartsTest& t, RoleBoneData& rig) {
             auto first = RigDemo::Instantiate("Hat.glb");
             rig.MountSkinned(first, 5, MountPoint::Head);
             rig.Remove(5);
             auto second = RigDemo::Instantiate("Hat.glb");
             rig.MountSkinned(second, 5, MountPoint::Head);
             // The key still holds the second hat, which this mount replaces. The first hat was
             // forgotten by Remove, so the rig no longer has a reason to destroy it.
             rig.MountSkinned(RigDemo::Instantiate("Tail.glb"), 5, MountPoint::Tail);
             EXPECT_TRUE(second->IsAlive());  // deferred
             t.Frame();
             EXPECT_TRUE(first->IsAlive());
             EXPECT_FALSE(second->IsAlive());
             EXPECT_EQ(t.Prop(rig, 5)->name(), "Tail");
         }},
        {"mounting the prop the key holds places it again and keeps it",
         [](PartsTest& t, RoleBoneData& rig) {
             auto hat = RigDemo::Instantiate("Hat.glb");
             rig.MountSkinned(hat, 5, MountPoint::Head);
             // The held prop and the new one are the same object here: treating it as a replaced
             // prop would destroy it at the end of the frame.
             rig.MountSkinned(hat, 5, MountPoint::Back);
             t.Frame();
             EXPECT_TRUE(hat->IsAlive());
             EXPECT_EQ(t.Prop(rig, 5), hat);
             EXPECT_EQ(hat->transform().parentTransform(), rig.GetBoneT("Spine03").get());
             EXPECT_EQ(rig.mountDict.size(), 1u);
         }},
        {"Back and Tail take the bone's scale once; Head leaves the prop's scale",
         [](PartsTest& t, RoleBoneData& rig) {
             // The three scales differ, so each expected prop scale can come from one bone alone:
             // 1.2 from the chest for Back, and (1.1, 1.0, 0.9) from the hip for Tail.
             rig.SetScale(BoneScaleType::Chest, 1.2f, 1.2f, 1.2f);
             rig.SetScale(BoneScaleType::Hip, 1.1f, 1.0f, 0.9f);
             rig.SetScale(BoneScaleType::Head, 1.3f, 1.3f, 1.3f);
             auto back = RigDemo::Instantiate("Hat.glb");
             auto tail = RigDemo::Instantiate("Tail.glb");
             auto hat = RigDemo::Instantiate("Hat.glb");
             rig.MountSkinned(back, 1, MountPoint::Back);
             rig.MountSkinned(tail, 2, MountPoint::Tail);
             rig.MountSkinned(hat, 3, MountPoint::Head);
             EXPECT_EQ(back->transform().localScale(), vec3(1.2f));
             EXPECT_EQ(tail->transform().localScale(), vec3(1.1f, 1.0f, 0.9f));
             EXPECT_EQ(hat->transform().localScale(), vec3(1.0f));
             EXPECT_EQ(tail->transform().parentTransform(), rig.GetBoneT("Hip").get());
             // The prop copied the chest's scale when it was mounted; a later change to 1.5 does
             // not reach it, even after a frame.
             rig.SetScale(BoneScaleType::Chest, 1.5f, 1.5f, 1.5f);
             t.Frame();
             EXPECT_EQ(back->transform().localScale(), vec3(1.2f));
         }},
        {"a mount point the skeleton lacks logs and mounts nothing",
         [](PartsTest& t, RoleBoneData& rig) {
             auto hat = RigDemo::Instantiate("Hat.glb");
             auto bare = Engine::GameObject::Create("Bare");
             auto bareRig = bare->AddComponent<RoleBoneData>();
             bareRig->Create(RigDemo::Instantiate("Face.glb", bare), t.BodyRenaming({"Spine03"}));
             ASSERT_TRUE(bareRig->skeleton);
             // Lines from building this second rig are dropped, so the count below belongs to the
             // mount alone.
             t.host.clear();
             bareRig->MountSkinned(hat, 1, MountPoint::Back);
             EXPECT_FALSE(bareRig->mountDict.Find(1));
             EXPECT_FALSE(hat->transform().parent());
             EXPECT_EQ(t.HostErrors(), 1);
         }},
        {"off-screen updating: body and face at once, parts and props from then on",
         [](PartsTest& t, RoleBoneData& rig) {
             rig.CombineSkinned(RigDemo::Instantiate("Top.glb"), 1);
             rig.set_IsUpdateOffScreen(true);
             EXPECT_TRUE(rig.bodySkinned->updateWhenOffscreen());
             EXPECT_TRUE(rig.faceSkinned->updateWhenOffscreen());
             // The part combined before the switch keeps its own setting. The switch reaches the
             // body and face directly and is otherwise applied as parts and props are added.
             EXPECT_FALSE(t.PartOf(rig, 1).skinned->updateWhenOffscreen());
             rig.CombineSkinned(RigDemo::Instantiate("Skirt.glb"), 2);
             auto tail = RigDemo::Instantiate("Tail.glb");
             rig.MountSkinned(tail, 3, MountPoint::Tail);
             EXPECT_TRUE(t.PartOf(rig, 2).skinned->updateWhenOffscreen());
             EXPECT_TRUE(tail->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->updateWhenOffscreen());
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.clear();
        // A new avatar for every case lets the cases reuse keys such as 5, and clearing the host
        // first keeps an earlier case's errors out of the counts.
        auto avatar = Avatar(false, c.what);
        c.check(*this, *avatar.rig);
    }
}

TEST_F(PartsTest, APartNamingABoneTwiceIsRefusedBeforeAnythingChanges) {
    auto avatar = Avatar();
    auto skirt = RigDemo::Instantiate("Skirt.glb");
    auto renderer = skirt->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    auto bones = renderer->bones();
    // Replaces Skirt_B, so the list keeps its length of four and the repeated name is its one
    // defect.
    bones[3] = bones[2];  // "Skirt_F" twice
    renderer->set_bones(bones);
    const auto mesh = renderer->sharedMesh();
    avatar.rig->CombineSkinned(skirt, 5);
    EXPECT_FALSE(avatar.rig->dataDict.Find(5));
    EXPECT_EQ(HostErrors(), 1);
    EXPECT_TRUE(HostSaid("\"Skirt_F\" twice"));
    // From here on the checks show the skirt as it was: same bones, same mesh, own Root and no
    // parent.
    EXPECT_EQ(renderer->bones(), bones);
    EXPECT_EQ(renderer->sharedMesh(), mesh);
    EXPECT_EQ(bones[2]->parentTransform()->name(), "Hip");
    // There are two bones called Hip, the skirt's own and the avatar's; the name alone would not
    // show that the bone was left under its own.
    EXPECT_NE(bones[2]->parentTransform(), avatar.rig->GetBoneT("Hip").get());
    EXPECT_TRUE(skirt->transform().Find("Root"));
    EXPECT_FALSE(skirt->transform().parent());
}

TEST_F(PartsTest, ExtraBonesFollowTheirShapedParentUntilItIsBackAtOne) {
    auto avatar = Avatar(true);
    auto& rig = *avatar.rig;
    // Record 1 is Skirt_F, since the records run from the last child to the first.
    auto skirtF = PartOf(rig, RigDemo::kSkirtKey).extraInfos[1].transform;
    const vec3 offset = skirtF->localPosition();
    rig.SetScale(BoneScaleType::Hip, 1.5f, 2.0f, 1.25f);
    Frame();
    EXPECT_TRUE(Near(skirtF->localPosition(), offset * vec3(1.5f, 2.0f, 1.25f)));
    // The rig must place the bone from the offset stored at combining. If it scaled the current
    // position, this tripled value would be stretched further, and the result would grow from
    // frame to frame.
    skirtF->set_localPosition(offset * 3.0f);  // the animation moves it
    Frame();
    EXPECT_TRUE(Near(skirtF->localPosition(), offset * vec3(1.5f, 2.0f, 1.25f)));
    // The animation writes nothing in this test, so the bone simply keeps the last place the rig
    // gave it. If the rig still placed it at scale one, it would be back at the plain offset.
    rig.SetScale(BoneScaleType::Hip, 1, 1, 1);
    Frame();
    // Back at exactly one: no longer placed by the rig.
    EXPECT_TRUE(Near(skirtF->localPosition(), offset * vec3(1.5f, 2.0f, 1.25f)));
}

// The head transform carries the head's scale: a part's own bones under "Head" are not
// stretched a second time.
TEST_F(PartsTest, ExtraBonesUnderTheHeadAreLeftToTheHeadsScale) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    // The part needs a full chain of bones from the root down to Head, so that those match the
    // avatar's skeleton and Ribbon01 is left as the one bone of its own.
    auto part = Part("Ribbon", [&] {
        auto path = PathTo(rig, "Head");
        path.push_back({"Ribbon01", "Head", {0.0f, 0.1f, -0.05f}});
        return path;
    }());
    rig.CombineSkinned(part, 5);
    ASSERT_EQ(Names(PartOf(rig, 5).extraInfos), std::vector<std::string>{"Ribbon01 under Head"});
    auto ribbon = PartOf(rig, 5).extraInfos[0].transform;
    rig.SetScale(BoneScaleType::Head, 1.5f, 1.5f, 1.5f);
    Frame();
    // The local offset stays as authored, and the stretch comes from the parent's scale alone: the
    // offset is about 0.112 long and ends up about 0.168 from the head. Scaling the offset too
    // would give 2.25 times the length.
    EXPECT_TRUE(Near(ribbon->localPosition(), {0.0f, 0.1f, -0.05f}));
    const vec3 head = rig.GetBonePosition("Head");
    EXPECT_NEAR(glm::length(ribbon->position() - head), 1.5f * glm::length(vec3(0.0f, 0.1f, -0.05f)), 1e-5f);
}

TEST_F(PartsTest, TheFeetPitchByTheFootAngleEveryFrame) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    auto footL = rig.GetBoneT("Foot_L");
    auto footR = rig.GetBoneT("Foot_R");
    const glm::quat restL = footL->localRotation();
    Frame();
    EXPECT_TRUE(glm::all(glm::equal(footL->localRotation(), restL)));  // 0 is off
    rig.SetFootRot(15);
    // The pitch is multiplied onto whatever rotation the foot has, so without the reset below the
    // second frame would reach 30 degrees instead of 15.
    for (int frame = 0; frame < 2; ++frame) {
        // The animation step puts the feet back where it wants them; the rig pitches them.
        footL->set_localRotation(restL);
        // Both feet start from the left foot's rest rotation, so one expected rotation serves for
        // both.
        footR->set_localRotation(restL);
        Frame();
        const glm::quat expected = restL * Engine::Euler(15, 0, 0);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(glm::abs(glm::dot(footL->localRotation(), expected)), 1.0f, 1e-6f);
        EXPECT_NEAR(glm::abs(glm::dot(footR->localRotation(), expected)), 1.0f, 1e-6f);
    }
}

TEST_F(PartsTest, LongerLegsKeepTheFeetsMidpointAndRaiseTheHip) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    // Moved and turned away from the origin, so a correction that mixed up local and world space
    // would shift the feet.
    avatar.root->transform().SetPositionAndRotation({0.4f, 0.0f, 1.0f}, Engine::Euler(0, 40, 0));
    Frame();
    // Measured after a frame with the legs at their normal length, so the comparison is between
    // two settled poses.
    const vec3 feet = Midpoint(rig);
    const float hipY = rig.GetBonePosition("Hip").y;
    // The height that the longer legs stretch: with 0.8 from the feet to the thigh joint, for
    // example, a scale of 1.3 raises the hip by 0.24.
    const float belowThigh = rig.GetBonePosition("Thigh_L").y - feet.y;
    rig.SetScale(BoneScaleType::UpperLeg, 1.3f, 1.3f, 1.3f);
    rig.SetScale(BoneScaleType::LowerLeg, 1.3f, 1.3f, 1.3f);
    Frame();
    EXPECT_TRUE(Near(Midpoint(rig), feet));
    const float raised = rig.GetBonePosition("Hip").y;
    EXPECT_GT(raised, hipY + 0.1f);
    // The calf and foot offsets are 1.3 times longer: the hip rises by 0.3 of the height
    // from the thigh joints down to the feet (the legs stand straight).
    EXPECT_NEAR(raised - hipY, 0.3f * belowThigh, 1e-4f);
    EXPECT_FLOAT_EQ(rig.GetHipOriginModifiedHeight(), raised);
    EXPECT_EQ(rig.GetHipFinalPos(), rig.GetBonePosition("Hip"));
    // The correction must start from the animated pose, not pile up on its own earlier result, or
    // the avatar would climb with each frame.
    Frame();  // stable from frame to frame
    EXPECT_TRUE(Near(Midpoint(rig), feet));
    EXPECT_FLOAT_EQ(rig.GetBonePosition("Hip").y, raised);
}

TEST_F(PartsTest, AForcedHipHeight) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    // Lengthens the thighs, so the leg correction and the forced height both act in the same frame
    // and can be told apart.
    rig.SetScale(BoneScaleType::UpperLeg, 1.2f, 1.2f, 1.2f);
    rig.SetHipHeight(0.8f);
    EXPECT_FLOAT_EQ(rig.GetHipHeight(), 0.8f);
    const vec3 hipBefore = rig.GetBonePosition("Hip");
    Frame();
    const vec3 hip = rig.GetBonePosition("Hip");
    EXPECT_FLOAT_EQ(hip.y, 0.8f);
    // Forcing sets the height alone; the hip is not moved sideways.
    EXPECT_FLOAT_EQ(hip.x, hipBefore.x);
    // The final position reports the forced hip, while GetHipOriginModifiedHeight keeps the height
    // the leg correction had reached before it was overridden.
    EXPECT_EQ(rig.GetHipFinalPos(), hip);
    // The corrected height before forcing: raised by the longer thighs.
    EXPECT_GT(rig.GetHipOriginModifiedHeight(), hipBefore.y);
    EXPECT_NE(rig.GetHipOriginModifiedHeight(), 0.8f);
}

TEST_F(PartsTest, TheFrameStepSkipsStepsWhoseBonesAreMissing) {
    auto root = Engine::GameObject::Create("Avatar");
    auto rig = root->AddComponent<RoleBoneData>();
    // Without Foot_R there is no midpoint between the feet, and without Hip there is nothing to
    // raise, though both settings are switched on below.
    rig->Create(RigDemo::Instantiate("Face.glb", root), BodyRenaming({"Foot_R", "Hip"}));
    ASSERT_TRUE(rig->skeleton);
    rig->SetFootRot(15);
    rig->SetHipHeight(0.8f);
    rig->SetScale(BoneScaleType::UpperLeg, 1.3f, 1.3f, 1.3f);
    const glm::quat rest = rig->GetBoneT("Foot_L")->localRotation();
    Frame();
    // The left foot still pitches; the hip steps are left out.
    EXPECT_NEAR(glm::abs(glm::dot(rig->GetBoneT("Foot_L")->localRotation(), rest * Engine::Euler(15, 0, 0))), 1.0f,
                1e-6f);
    // The final hip position keeps its zero start value, which shows that the hip steps did not
    // run halfway.
    EXPECT_EQ(rig->GetHipFinalPos(), vec3(0));
    // A rig that was never built steps without effect.
    auto idle = Engine::GameObject::Create("Idle")->AddComponent<RoleBoneData>();
    Frame();
    EXPECT_EQ(idle->GetHipFinalPos(), vec3(0));
}

TEST_F(PartsTest, DestroyingTheRigDestroysThePartsDataAndLeavesTheProps) {
    auto avatar = Avatar(true);
    auto& rig = *avatar.rig;
    // The weak pointer must not hold the mesh, while the strong ones below keep their objects
    // readable after the rig has ended.
    std::weak_ptr<Engine::Mesh> copy = PartOf(rig, RigDemo::kSkirtKey).mesh;
    auto skirtF = PartOf(rig, RigDemo::kSkirtKey).extraInfos[1].transform;
    auto skirt = PartOf(rig, RigDemo::kSkirtKey).obj;
    auto hat = Prop(rig, RigDemo::kHatKey);
    // Destroys the rig component and not the avatar object, and takes effect during the next
    // frame. The avatar still holds a pointer to the component, so reading its dictionary
    // afterwards is valid.
    engine.Destroy(avatar.rig);
    Frame();
    EXPECT_TRUE(rig.dataDict.empty());
    EXPECT_TRUE(copy.expired());
    EXPECT_FALSE(skirtF->gameObject().IsAlive());
    // The garment's object outlives the rig: what goes is what combining made or took over, the
    // mesh copy and the bones hung into the skeleton.
    EXPECT_TRUE(skirt->IsAlive());
    EXPECT_TRUE(hat->IsAlive());
}

TEST_F(PartsTest, APetIsDressedWithAnAccessoryOnItsOwnBones) {
    auto pet = RigDemo::Instantiate("Pet.glb");
    auto acce = RigDemo::Instantiate("PetAcce.glb");
    // Switched off first, so the check below shows that dressing turns the accessory on.
    acce->SetActive(false);
    auto acceRoot = acce->transform().Find("Root");
    EXPECT_EQ(SkinnedUtil::CombineChickPet(pet, acce, "Root"), pet);
    EXPECT_TRUE(acce->activeSelf());
    EXPECT_EQ(acce->transform().parent(), pet);
    auto renderer = acce->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    auto petRoot = pet->transform().Find("Root");
    for (const auto& bone : renderer->bones()) {
        bool underPet = false;
        // Climbs from the bone to the top of its tree and notes whether the pet is passed on the
        // way; a bone left on the accessory's own Root would fail once that Root is destroyed, so
        // the names alone would not do.
        for (auto* t = bone.get(); t; t = t->parentTransform()) underPet = underPet || t == &pet->transform();
        EXPECT_TRUE(underPet) << bone->name();
    }
    EXPECT_EQ(renderer->rootBone(), petRoot->transform().shared());
    // The accessory's skeleton is still there until the frame ends, unlike a garment's Root, which
    // is gone as soon as CombineSkinned returns.
    EXPECT_TRUE(acceRoot->IsAlive());  // at the end of the frame
    Frame();
    EXPECT_FALSE(acceRoot->IsAlive());

    // A bone the pet lacks stops it with one error line; the accessory is left where it was.
    auto lacking = RigDemo::Instantiate("Pet.glb");
    // Renaming the bone makes it impossible to find by name while the rest of the pet stays whole.
    lacking->transform().Find("Root/PetBody/PetHead")->set_name("Gone");
    auto other = RigDemo::Instantiate("PetAcce.glb");
    EXPECT_FALSE(SkinnedUtil::CombineChickPet(lacking, other, "Root"));
    EXPECT_EQ(HostErrors(), 1);
    EXPECT_TRUE(HostSaid("has no bone \"PetHead\""));
    EXPECT_FALSE(other->transform().parent());
}

TEST_F(PartsTest, TheRegistryKeepsAListOfRigs) {
    auto a = Engine::GameObject::Create("A")->AddComponent<RoleBoneData>();
    auto b = Engine::GameObject::Create("B")->AddComponent<RoleBoneData>();
    auto& mgr = *RoleBoneMgr::Instance();
    mgr.AddRoleBoneData(a);
    mgr.AddRoleBoneData(b);
    mgr.AddRoleBoneData(a);
    mgr.RemoveRoleBoneData(a);
    // The list accepts the same rig twice and a removal takes the first match: a, b, a becomes b,
    // a.
    EXPECT_EQ(mgr.list, (std::vector<std::shared_ptr<RoleBoneData>>{b, a}));
    // The registry outlives the test and its list owns the rigs, so they would otherwise stay in
    // memory and show up in later tests.
    mgr.list.clear();
}

}  // namespace
}  // namespace Tamsel::Testing

namespace Tamsel::Testing {
namespace {

// A body bone the face lacks stays unbound: every step that would use it passes it by.
TEST_F(PartsTest, ABoneWithoutATransformIsPassedBy) {
    auto root = Engine::GameObject::Create("Avatar");
    auto rig = root->AddComponent<RoleBoneData>();
    auto face = RigDemo::Instantiate("Face.glb", root);
    // The names are changed on the face, whose transforms the skeleton uses. The body still lists
    // both bones, so they have a record but no transform.
    for (const char* name : {"LowerArm_L", "Foot_R"}) FindBelow(*face, name)->set_name(std::string(name) + "_gone");
    rig->Create(face, RigDemo::Instantiate("Body.glb"));
    ASSERT_TRUE(rig->skeleton);
    ASSERT_TRUE(rig->GetBone("LowerArm_L"));
    EXPECT_FALSE(rig->GetBoneT("LowerArm_L"));
    // A bone without a transform reports the origin instead of failing, so a caller cannot tell it
    // from a bone that really stands there.
    EXPECT_EQ(rig->GetBonePosition("LowerArm_L"), vec3(0));
    // The scales, the foot angle and the garment are chosen so that the arm, leg and foot steps
    // all come upon a missing transform.
    rig->SetScale(BoneScaleType::UpperArm, 1.2f, 1.2f, 1.2f);
    rig->SetScale(BoneScaleType::LowerArm, 1.2f, 1.2f, 1.2f);
    rig->SetScale(BoneScaleType::UpperLeg, 1.2f, 1.2f, 1.2f);
    rig->SetFootRot(15);
    rig->CombineSkinned(RigDemo::Instantiate("Top.glb"), 1);
    Frame();
    Frame();
    std::vector<vec3> world, normals;
    // Skinning the body must also cope with the unbound bones and still give vertices.
    rig->bodySkinned->SkinnedWorld(world, normals);
    EXPECT_FALSE(world.empty());
    // The scale is kept with the bone's record, so it can be read back although there is no
    // transform to apply it to.
    EXPECT_EQ(rig->GetScale("LowerArm_L"), vec3(1.2f));
}

}  // namespace
}  // namespace Tamsel::Testing
