// The shared skeleton and body shaping: building the rig, shaping by region and by bone with
// the cascades, the child offsets, the lookups and the body-shape exchange map.
#include <cmath>
#include <functional>
#include <limits>

#include "avatar/rig/BodyShapeJson.h"
#include "avatar/rig/BoneDefine.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"
#include "tests/rig/RigFixture.h"

namespace Tamsel::Testing {
namespace {

using glm::vec3;

// Gives these tests a suite name of their own. The fixture's members are public, which lets the
// lambdas in the case tables reach the captured logs and Frame through a SkeletonTest reference.
class SkeletonTest : public RigFixture {};

// The vertices of `renderer` carried by one bone, in that bone's own space.
std::vector<vec3> InBoneSpace(const Engine::SkinnedMeshRenderer& renderer, const std::string& bone) {
    // Vertices are returned in mesh order, so two calls on the same renderer can be compared index
    // by index. The bone's current transform, its scale included, is divided out: growth made
    // through bind poses shows in the result, growth made by scaling the transform does not.
    std::vector<vec3> world, normals, out;
    renderer.SkinnedWorld(world, normals);
    const auto bones = renderer.bones();
    const auto& weights = renderer.sharedMesh()->boneWeights();
    for (size_t v = 0; v < world.size(); ++v) {
        const auto& b = bones[static_cast<size_t>(weights[v].boneIndex0)];
        // Just vertices with full weight on their first bone count, because a blended vertex would
        // also move with its other bones. An empty bone slot is passed over.
        if (b && b->name() == bone && weights[v].weight0 == 1.0f) out.push_back(b->InverseTransformPoint(world[v]));
    }
    return out;
}

// World positions of the whole mesh; the normals are needed for the call and then dropped.
std::vector<vec3> Skinned(const Engine::SkinnedMeshRenderer& renderer) {
    std::vector<vec3> world, normals;
    renderer.SkinnedWorld(world, normals);
    return world;
}

// Follows one build from the skeleton through the combined body to the capture data, and ends by
// skinning the body to show that the re-binding moved no vertex.
TEST_F(SkeletonTest, CreateBindsEveryBodyBoneUnderTheFaceRootAndCombinesTheBody) {
    auto avatar = Avatar();
    auto& rig = *avatar.rig;
    ASSERT_TRUE(rig.skeleton);
    const auto names = Model::DemoBoneNames();
    // The size is asserted first because the loop indexes both lists, and the skeleton has to keep
    // the model's bone order.
    ASSERT_EQ(rig.skeleton->bones().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        const Bone& bone = *rig.skeleton->bones()[i];
        EXPECT_EQ(bone.boneName, names[i]);
        ASSERT_TRUE(bone.liveTransform()) << names[i];
        EXPECT_TRUE(bone.transform->IsChildOf(avatar.face->transform())) << names[i];
        EXPECT_EQ(bone.name, names[i]);
        // The bone tree has to mirror the transform tree, since each bone's child offsets are
        // written to its child transforms.
        EXPECT_EQ(bone.children.size(), static_cast<size_t>(bone.transform->childCount()));
    }
    // The body is part -2, re-bound to the face's transforms; its own bones are gone.
    ASSERT_EQ(rig.dataDict.Keys(), std::vector<int>{-2});
    const auto& body = *rig.dataDict.Find(-2)->get();
    EXPECT_EQ(body.obj, avatar.body);
    EXPECT_EQ(avatar.body->transform().parent(), avatar.root);
    EXPECT_FALSE(avatar.body->transform().Find("Root"));
    EXPECT_EQ(body.root, rig.GetBoneT("Root"));
    // Checks identity, not just equal names: a renderer left on a bone of the old body would no
    // longer follow the rig.
    for (const auto& bone : rig.bodySkinned->bones()) EXPECT_EQ(bone, rig.GetBoneT(bone->name()));
    EXPECT_EQ(rig.bodySkinned->rootBone(), rig.GetBoneT("Root"));
    EXPECT_NE(rig.bodySkinned->sharedMesh(), RigDemo::DemoModel("Body.glb")->meshes()[0].mesh);  // its own copy

    // The capture data: 42 bones found, 52 face motions, the two repeated ones alike.
    for (const auto& node : rig.boneNodes) EXPECT_EQ(node.transform, rig.GetBoneT(node.name)) << node.name;
    // A node's place in the list and its `idx` are different numbers: Head is at place 9 and
    // carries 18.
    EXPECT_EQ(rig.boneNodes[9].name, "Head");
    EXPECT_EQ(rig.boneNodes[9].idx, 18);
    EXPECT_EQ(rig.boneNodes[41].bodyBone, 53);
    ASSERT_EQ(rig.captureFace.faceBSIdxs.size(), 52u);
    for (int idx : rig.captureFace.faceBSIdxs) EXPECT_GE(idx, 0);
    // Places 45 and 46 name the same face shapes as 29 and 30, so they must resolve to the same
    // indices.
    EXPECT_EQ(rig.captureFace.faceBSIdxs[45], rig.captureFace.faceBSIdxs[29]);
    EXPECT_EQ(rig.captureFace.faceBSIdxs[46], rig.captureFace.faceBSIdxs[30]);
    EXPECT_EQ(rig.captureFace.faceBSIdxs[5], rig.faceSkinned->sharedMesh()->GetBlendShapeIndex("cheekPuff_1"));
    EXPECT_EQ(rig.captureFace.eyeCloseIdx, rig.faceSkinned->sharedMesh()->GetBlendShapeIndex("Fcl_EYE_Close"));
    EXPECT_GE(rig.captureFace.eyeCloseIdx, 0);
    EXPECT_EQ(HostErrors(), 0);

    // At rest the combined body skins where the model put it.
    const auto made = RigDemo::Instantiate("Body.glb");
    const auto expected = Skinned(*made->GetComponentInChildren<Engine::SkinnedMeshRenderer>());
    const auto got = Skinned(*rig.bodySkinned);
    // Equal sizes are required before the vertices are compared by index.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t v = 0; v < got.size(); ++v) ASSERT_TRUE(Near(got[v], expected[v])) << v;
}

// Content that lacks a capture bone or a face shape is reported but does not stop the build. The
// gaps stay in the lists as empty entries, so the entries after them keep their places.
TEST_F(SkeletonTest, CreateLogsCaptureBonesAndFaceMotionsTheContentLacks) {
    auto root = Engine::GameObject::Create("Avatar");
    auto rig = root->AddComponent<RoleBoneData>();
    auto face = RigDemo::Instantiate("Face.glb", root);
    // A face mesh without "jawOpen" and without the eye-close shape.
    auto faceRenderer = face->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    // Edited as a copy, so that the mesh other instances of the model may use keeps its shapes.
    auto mesh = faceRenderer->sharedMesh()->Copy();
    // The shapes to keep are copied out before ClearBlendShapes empties the mesh, then added back
    // in their old order.
    std::vector<Engine::BlendShape> shapes;
    for (const auto& s : mesh->blendShapes()) {
        if (s.name != "jawOpen" && s.name != "Fcl_EYE_Close") shapes.push_back(s);
    }
    mesh->ClearBlendShapes();
    for (const auto& s : shapes) mesh->AddBlendShapeFrame(s.name, 100, s.frames[0].deltaVertices);
    faceRenderer->set_sharedMesh(mesh);
    rig->Create(face, BodyRenaming({"Thumb02_R"}));
    ASSERT_TRUE(rig->skeleton);
    EXPECT_TRUE(HostSaid("5 UnityInfo ERROR::RoleBoneData::Create invalid bone name: Thumb02_R"));
    EXPECT_TRUE(HostSaid("5 UnityInfo jawOpen"));
    // Two errors for three gaps: the thumb bone and "jawOpen" are logged, while the absent
    // eye-close shape shows only as the index -1.
    EXPECT_EQ(HostErrors(), 2);
    // Place 24 belongs to "jawOpen". It holds -1 instead of being dropped, so a reader has to test
    // for a negative index.
    EXPECT_EQ(rig->captureFace.faceBSIdxs[24], -1);
    EXPECT_EQ(rig->captureFace.eyeCloseIdx, -1);
    ASSERT_EQ(rig->boneNodes[28].name, "Thumb02_R");
    // The node keeps its name and its `idx`; only the transform is empty.
    EXPECT_EQ(rig->boneNodes[28].idx, 37);
    EXPECT_FALSE(rig->boneNodes[28].transform);
}

// Each row spoils one input of Create. A refusal has to leave no skeleton and no parts, log
// exactly one host error, and leave the component able to build later.
TEST_F(SkeletonTest, RefusedBuildsLeaveNoRig) {
    struct Case {
        const char* what;
        std::function<void(RoleBoneData&, const std::shared_ptr<Engine::GameObject>& root)> create;
        const char* said;
    };
    const Case cases[] = {
        {"no body renderer",
         [](RoleBoneData& rig, const auto& root) {
             rig.Create(RigDemo::Instantiate("Face.glb", root), Engine::GameObject::Create("Naked"));
         },
         "Naked has no skinned mesh renderer"},
        {"no face Root",
         [](RoleBoneData& rig, const auto&) {
             // The body is sound here, so the refusal can come only from the face, which has no
             // "Root".
             rig.Create(Engine::GameObject::Create("NoFace"), RigDemo::Instantiate("Body.glb"));
         },
         "NoFace has no child \"Root\""},
        {"a body without a mesh",
         [](RoleBoneData& rig, const auto& root) {
             auto body = RigDemo::Instantiate("Body.glb");
             body->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->set_sharedMesh(nullptr);
             rig.Create(RigDemo::Instantiate("Face.glb", root), body);
         },
         "has no mesh"},
        {"a bone named twice",
         [](RoleBoneData& rig, const auto& root) {
             auto body = RigDemo::Instantiate("Body.glb");
             auto renderer = body->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
             auto bones = renderer->bones();
             // Slots 2 and 3 now both hold Spine01. Bones are looked up by name, so a repeated
             // name could not be told apart.
             bones[3] = bones[2];
             renderer->set_bones(bones);
             rig.Create(RigDemo::Instantiate("Face.glb", root), body);
         },
         "names the bone \"Spine01\" twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The error count below is for this row alone, so lines from earlier rows must go.
        host.clear();
        auto root = Engine::GameObject::Create("Avatar");
        auto rig = root->AddComponent<RoleBoneData>();
        c.create(*rig, root);
        EXPECT_FALSE(rig->skeleton);
        EXPECT_TRUE(rig->dataDict.empty());
        EXPECT_EQ(HostErrors(), 1);
        EXPECT_TRUE(HostSaid(c.said)) << (host.empty() ? "" : host.back());
        // Once refused, a sound build still succeeds.
        rig->Create(RigDemo::Instantiate("Face.glb", root), RigDemo::Instantiate("Body.glb"));
        // The refused attempt must not count as a build, since a rig that is already built refuses
        // a second Create.
        EXPECT_TRUE(rig->skeleton);
    }
}

// The refusal has to come before anything is touched: the skeleton stays the same object, the
// parts keep their keys, and the body that was offered keeps its own bones.
TEST_F(SkeletonTest, ASecondCreateIsRefusedAndChangesNothing) {
    auto avatar = Avatar(true);
    auto skeleton = avatar.rig->skeleton;
    auto keys = avatar.rig->dataDict.Keys();
    auto body = RigDemo::Instantiate("Body.glb");
    avatar.rig->Create(RigDemo::Instantiate("Face.glb", avatar.root), body);
    EXPECT_EQ(avatar.rig->skeleton, skeleton);
    EXPECT_EQ(avatar.rig->dataDict.Keys(), keys);
    // Still 52: a second pass that appended to the list would leave 104.
    EXPECT_EQ(avatar.rig->captureFace.faceBSIdxs.size(), 52u);
    EXPECT_TRUE(body->transform().Find("Root"));
    EXPECT_TRUE(HostSaid("RoleBoneData.Create: the rig is built already; no rig is built"));
}

// Calls every kind of operation on a component that was never built. Setters leave the objects
// they are given alone, and getters return their neutral values.
TEST_F(SkeletonTest, BeforeCreateEveryOperationDoesNothing) {
    auto root = Engine::GameObject::Create("Avatar");
    auto rig = root->AddComponent<RoleBoneData>();
    auto part = RigDemo::Instantiate("Top.glb");
    auto prop = RigDemo::Instantiate("Hat.glb");
    rig->SetScale(BoneScaleType::Hand, 1.2f, 1.2f, 1.2f);
    rig->SetScale("Hip", 1.2f, 1.2f, 1.2f);
    rig->CombineSkinned(part, 1);
    rig->MountSkinned(prop, 2, MountPoint::Head);
    const BodyShapeMap map{{0, {2, 2, 2}}};
    rig->ImportScaleData(&map);
    rig->Remove(1);
    rig->SetFootRot(15);
    // A frame is stepped as well, so that the rig's per-frame work also meets the state without a
    // skeleton.
    Frame();
    EXPECT_FALSE(part->transform().parent());
    EXPECT_TRUE(part->transform().Find("Root"));
    EXPECT_FALSE(prop->transform().parent());
    EXPECT_TRUE(rig->dataDict.empty());
    EXPECT_TRUE(rig->mountDict.empty());
    EXPECT_EQ(rig->GetBonePosition("Hip"), vec3(0));
    EXPECT_FALSE(rig->GetBoneT("Hip"));
    EXPECT_EQ(rig->GetScale("Hip"), vec3(0));
    EXPECT_FALSE(rig->GetBone("Hip"));
    // The two getters differ when there is nothing to read: a bone's scale is 0, a region's is 1.
    // The export therefore still holds 14 regions.
    EXPECT_EQ(rig->GetBoneScale(BoneScaleType::Hip), vec3(1));
    EXPECT_EQ(rig->ExportScaleData().size(), 14u);
    // Shaping "Hip" here is silent, whereas a built rig reports a bone name it does not know.
    EXPECT_TRUE(console.empty());
}

// The shaping rules, one case each, on a fresh rig.
TEST_F(SkeletonTest, ShapingRules) {
    // The check receives the test for its logs and frames, and a newly built, undressed rig to
    // shape.
    struct Case {
        const char* what;
        std::function<void(SkeletonTest&, RoleBoneData&)> check;
    };
    const Case cases[] = {
        {"before any shaping the export holds 14 regions at 1, alphabetically",
         [](SkeletonTest&, RoleBoneData& rig) {
             const auto map = rig.ExportScaleData();
             // The order follows the region names, not their numbers: Body (4), Breast (3), Chest
             // (2), Foot (12) and so on. Scripts that take the first key depend on it.
             EXPECT_EQ(map.Keys(), (std::vector<int>{4, 3, 2, 12, 9, 0, 5, 8, 11, 1, 6, 13, 7, 10}));
             for (const auto& [key, values] : map) EXPECT_EQ(values, (std::vector<float>{1, 1, 1})) << key;
         }},
        {"Toe changes nothing; Foot carries the toes",
         [](SkeletonTest& t, RoleBoneData& rig) {
             // The toes take their factors from Foot alone. A Toe entry in an exported map
             // therefore repeats what Foot gave and changes nothing when imported.
             rig.SetScale(BoneScaleType::Toe, 2, 2, 2);
             EXPECT_EQ(rig.GetScale("Ball_L"), vec3(1));
             EXPECT_TRUE(t.console.empty());
             rig.SetScale(BoneScaleType::Foot, 1.1f, 1.2f, 1.3f);
             EXPECT_EQ(rig.GetBoneScale(BoneScaleType::Toe), vec3(1.1f, 1.2f, 1.3f));
             EXPECT_EQ(rig.GetScale("Ball_R"), vec3(1.1f, 1.2f, 1.3f));
             EXPECT_EQ(*rig.ExportScaleData().Find(13), (std::vector<float>{1.1f, 1.2f, 1.3f}));
         }},
        {"0 keeps an axis",
         [](SkeletonTest&, RoleBoneData& rig) {
             rig.SetScale(BoneScaleType::UpperArm, 1.1f, 1.1f, 1.1f);
             // Applied over 1.1 on each axis, (0, 1.2, 0) gives (1.1, 1.2, 1.1): only y is
             // replaced.
             rig.SetScale(BoneScaleType::UpperArm, 0, 1.2f, 0);
             EXPECT_EQ(rig.GetScale("UpperArm_L"), vec3(1.1f, 1.2f, 1.1f));
             EXPECT_EQ(rig.GetScale("UpperArm_R"), vec3(1.1f, 1.2f, 1.1f));
         }},
        {"the head scales its transform; 1 keeps an axis",
         [](SkeletonTest&, RoleBoneData& rig) {
             auto head = rig.GetBoneT("Head");
             const glm::mat4 bind = rig.GetBone("Head")->bindpose;
             rig.SetScale(BoneScaleType::Head, 1.2f, 1.2f, 1.2f);
             // For the head a factor of 1 means "leave this axis", so this call does not bring 1.2
             // back to 1. Other regions keep an axis with 0.
             rig.SetScale(BoneScaleType::Head, 1, 1, 1);
             EXPECT_EQ(head->localScale(), vec3(1.2f));
             rig.SetScale(BoneScaleType::Head, 1, 1.1f, 1);
             EXPECT_EQ(head->localScale(), vec3(1.2f, 1.1f, 1.2f));
             EXPECT_EQ(rig.GetBoneScale(BoneScaleType::Head), vec3(1.2f, 1.1f, 1.2f));
             // The head is shaped through its transform, so its bind pose must not change; scaling
             // both would enlarge the mesh twice.
             EXPECT_EQ(rig.GetBone("Head")->bindpose, bind);
         }},
        {"Hand shapes both hands and all thirty fingers",
         [](SkeletonTest&, RoleBoneData& rig) {
             rig.SetScale(BoneScaleType::Hand, 1.3f, 0.9f, 1.1f);
             int shaped = 0;
             // Each comparison adds 0 or 1, so the sum counts the shaped bones: 2 hands and 30
             // fingers make 32. A bone shaped outside the hands would raise it.
             for (const auto& bone : rig.skeleton->bones()) shaped += bone->scale == vec3(1.3f, 0.9f, 1.1f);
             EXPECT_EQ(shaped, 32);
             for (const char* f : RoleBoneData::rightHand) EXPECT_EQ(rig.GetScale(f), vec3(1.3f, 0.9f, 1.1f));
             EXPECT_EQ(rig.GetScale("LowerArm_L"), vec3(1));
         }},
        {"Body carries Spine02, which has no cascade of its own",
         [](SkeletonTest&, RoleBoneData& rig) {
             rig.SetScale(BoneScaleType::Body, 1.2f, 1, 1);
             EXPECT_EQ(rig.GetScale("Spine02"), vec3(1.2f, 1, 1));
             EXPECT_EQ(rig.GetScale("Spine03"), vec3(1));
             // Shaping Spine02 by name touches that bone alone, so Spine01 keeps the 1.2 that Body
             // gave it.
             rig.SetScale("Spine02", 1.4f, 1, 1);
             EXPECT_EQ(rig.GetScale("Spine01"), vec3(1.2f, 1, 1));
         }},
        {"shaping twice is shaping once: absolute, never cumulative",
         [](SkeletonTest&, RoleBoneData& rig) {
             rig.SetScale(BoneScaleType::LowerLeg, 1.2f, 1.3f, 0.9f);
             // A copy by value, because the bone itself is written again by the second SetScale.
             const Bone once = *rig.GetBone("Calf_L");
             const auto& body = *rig.dataDict.Find(-2)->get();
             // The part's map turns a bone name into its slot in the part's own bind poses.
             const size_t calf = static_cast<size_t>(body.map.at("Calf_L"));
             const glm::mat4 part = body.bindposes[calf];
             // Shows that the first call reached the part; without this, the equality after the
             // second call would also hold if shaping did nothing.
             EXPECT_NE(part, once.originBindpose);
             rig.SetScale(BoneScaleType::LowerLeg, 1.2f, 1.3f, 0.9f);
             EXPECT_EQ(rig.GetBone("Calf_L")->bindpose, once.bindpose);
             EXPECT_EQ(rig.GetBone("Calf_L")->childLocPoses, once.childLocPoses);
             EXPECT_EQ(body.bindposes[calf], part);
             // The factors are applied to the original bind pose, on the left, so they act along
             // the bone's own axes. Starting from the current pose instead would make the second
             // call give 1.44, 1.69 and 0.81.
             EXPECT_TRUE(Near(once.bindpose, Engine::ScaleMatrix({1.2f, 1.3f, 0.9f}) * once.originBindpose));
         }},
        {"unknown names: 0 for a bone's scale, 1 for a region's",
         [](SkeletonTest& t, RoleBoneData& rig) {
             EXPECT_EQ(rig.GetScale("Tail_9"), vec3(0));
             EXPECT_EQ(rig.GetBonePosition("Tail_9"), vec3(0));
             EXPECT_FALSE(rig.GetBoneT("Tail_9"));
             EXPECT_FALSE(rig.GetBone("Tail_9"));
             EXPECT_EQ(rig.GetBoneScale(BoneScaleType::Shoulder), vec3(1));
             EXPECT_TRUE(t.console.empty());
             // Reading an unknown name is silent; only shaping one is reported, and on the
             // console, not to the host.
             rig.SetScale("Tail_9", 2, 2, 2);
             EXPECT_TRUE(t.ConsoleSaid("error: Invalid bone name: Tail_9"));
             EXPECT_EQ(t.HostErrors(), 0);  // the console only
         }},
        {"factors that are not finite shape nothing",
         [](SkeletonTest& t, RoleBoneData& rig) {
             const float nan = std::numeric_limits<float>::quiet_NaN();
             // One bad axis refuses the whole call: the 1.2 on x and z is not applied either. Each
             // of the three calls logs one host error.
             rig.SetScale(BoneScaleType::Chest, 1.2f, nan, 1.2f);
             rig.SetScale("Hip", std::numeric_limits<float>::infinity(), 1, 1);
             rig.SetScale(BoneScaleType::Head, nan, 1, 1);
             EXPECT_EQ(rig.GetScale("Spine03"), vec3(1));
             EXPECT_EQ(rig.GetScale("Hip"), vec3(1));
             EXPECT_EQ(rig.GetBoneT("Head")->localScale(), vec3(1));
             EXPECT_EQ(t.HostErrors(), 3);
         }},
        {"a shaped bone's children take the stretched offsets every frame",
         [](SkeletonTest& t, RoleBoneData& rig) {
             rig.SetScale(BoneScaleType::LowerArm, 1, 1.2f, 1);
             auto hand = rig.GetBoneT("Hand_L");
             // The offset the hand was bound with. The stretch is worked out from this value, not
             // from the current position, so it does not grow from frame to frame.
             const vec3 bound = rig.GetBone("LowerArm_L")->originChildLocPoses[0];
             for (int frame = 0; frame < 3; ++frame) {
                 // The offset is written again in each frame, so a position set on a child of a
                 // shaped bone does not last. An offset of 0.25 along y would become 0.30 here.
                 hand->set_localPosition({5, 5, 5});  // what an animation might set
                 t.Frame();
                 EXPECT_EQ(hand->localPosition(), bound * vec3(1, 1.2f, 1));
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Some rows count errors or expect an empty console, so both logs start empty for each
        // row.
        console.clear();
        host.clear();
        auto avatar = Avatar(false, c.what);
        c.check(*this, *avatar.rig);
        // Removed at once, so the next row's frames do not also run this avatar.
        Engine::DestroyImmediate(avatar.root);
    }
}

// A region of several bones shapes those it finds and reports the others; one missing bone does
// not stop the rest.
TEST_F(SkeletonTest, RegionsTheSkeletonLacks) {
    auto root = Engine::GameObject::Create("Avatar");
    auto rig = root->AddComponent<RoleBoneData>();
    rig->Create(RigDemo::Instantiate("Face.glb", root), BodyRenaming({"Bust01_R", "Clavicle_L", "Head"}));
    ASSERT_TRUE(rig->skeleton);
    rig->SetScale(BoneScaleType::Breast, 1.3f, 1.3f, 1.3f);
    EXPECT_TRUE(ConsoleSaid("error: Invalid bone name: Bust01_R"));
    EXPECT_EQ(rig->GetScale("Bust01_L"), vec3(1.3f));
    // The left bone missing: the region reads as unshaped, and its right bone still shapes.
    rig->SetScale(BoneScaleType::Shoulder, 1.2f, 1.2f, 1.2f);
    EXPECT_EQ(rig->GetBoneScale(BoneScaleType::Shoulder), vec3(1));
    EXPECT_EQ(rig->GetScale("Clavicle_R"), vec3(1.2f));
    console.clear();
    rig->SetScale(BoneScaleType::Head, 1.2f, 1.2f, 1.2f);
    EXPECT_TRUE(ConsoleSaid("error: Invalid bone name: Head"));
    // The face still has a Head transform, but with no such bone in the body the region counts as
    // absent: shaping it is reported and it reads as 1.
    EXPECT_EQ(rig->GetBoneScale(BoneScaleType::Head), vec3(1));
}

// Through CPU skinning: the mesh around a shaped bone grows along that bone's own axes (here
// turned by the avatar's yaw and a raised arm) and nowhere else.
TEST_F(SkeletonTest, ShapingGrowsTheMeshAlongTheBonesOwnAxesOnly) {
    auto avatar = Avatar(true);
    auto& rig = *avatar.rig;
    avatar.root->transform().SetPositionAndRotation({0.5f, 0, -1}, Engine::Euler(0, 30, 0));
    // The pose turns the bone's axes away from the world's, so scaling along world axes by mistake
    // would fail the checks below.
    rig.GetBoneT("UpperArm_L")->set_localRotation(Engine::Euler(10, 0, -70));
    Frame();
    auto top = rig.dataDict.Find(RigDemo::kTopKey)->get()->skinned;
    const auto armBefore = InBoneSpace(*rig.bodySkinned, "UpperArm_L");
    const auto sleeveBefore = InBoneSpace(*top, "UpperArm_L");
    const auto forearmBefore = InBoneSpace(*rig.bodySkinned, "LowerArm_L");
    const auto otherArmBefore = InBoneSpace(*rig.bodySkinned, "UpperArm_R");
    // A fixed count keeps the comparisons from passing on empty lists, for instance after a change
    // of bone name.
    ASSERT_EQ(armBefore.size(), 24u);
    ASSERT_EQ(sleeveBefore.size(), 24u);

    // Three different factors make a swapped axis visible. A vertex at (0.04, 0.10, 0.05) in the
    // bone's space has to end at (0.05, 0.14, 0.04).
    const vec3 s(1.25f, 1.4f, 0.8f);
    rig.SetScale("UpperArm_L", s.x, s.y, s.z);
    // The children take their stretched offsets during a frame, so nothing is measured before one
    // has run.
    Frame();
    const auto arm = InBoneSpace(*rig.bodySkinned, "UpperArm_L");
    const auto sleeve = InBoneSpace(*top, "UpperArm_L");
    for (size_t v = 0; v < arm.size(); ++v) EXPECT_TRUE(Near(arm[v], armBefore[v] * s, 2e-5f)) << v;
    for (size_t v = 0; v < sleeve.size(); ++v) EXPECT_TRUE(Near(sleeve[v], sleeveBefore[v] * s, 2e-5f)) << v;
    // The forearm moves out with the stretched offset but keeps its own shape.
    EXPECT_TRUE(
        Near(rig.GetBoneT("LowerArm_L")->localPosition(), rig.GetBone("UpperArm_L")->originChildLocPoses[0] * s));
    const auto forearm = InBoneSpace(*rig.bodySkinned, "LowerArm_L");
    for (size_t v = 0; v < forearm.size(); ++v) EXPECT_TRUE(Near(forearm[v], forearmBefore[v], 2e-5f)) << v;
    // Shaping by bone name has no mirror: the right arm must stay as it was.
    const auto otherArm = InBoneSpace(*rig.bodySkinned, "UpperArm_R");
    for (size_t v = 0; v < otherArm.size(); ++v) EXPECT_TRUE(Near(otherArm[v], otherArmBefore[v], 2e-5f)) << v;
}

// Combining has to bring in the shape the skeleton already has, and shaping has to reach the parts
// already combined. Both orders must end in the same bind poses.
TEST_F(SkeletonTest, APartCombinedBeforeOrAfterShapingSkinsToTheSameVertices) {
    auto shape = [](RoleBoneData& rig) {
        rig.SetScale(BoneScaleType::Chest, 1.3f, 1.1f, 1.2f);
        rig.SetScale(BoneScaleType::UpperArm, 0.9f, 1.2f, 1.2f);
        rig.SetScale(BoneScaleType::Hip, 1.2f, 1, 1.1f);
        rig.SetScale(BoneScaleType::Body, 1.1f, 1.05f, 1.1f);
    };
    auto before = Avatar(false, "CombinedFirst");
    RigDemo::Dress(before);
    shape(*before.rig);
    auto after = Avatar(false, "ShapedFirst");
    shape(*after.rig);
    RigDemo::Dress(after);
    Frame();
    for (int key : {RigDemo::kTopKey, RigDemo::kSkirtKey, -2}) {
        SCOPED_TRACE(key);
        const auto a = Skinned(*before.rig->dataDict.Find(key)->get()->skinned);
        const auto b = Skinned(*after.rig->dataDict.Find(key)->get()->skinned);
        ASSERT_EQ(a.size(), b.size());
        for (size_t v = 0; v < a.size(); ++v) ASSERT_TRUE(Near(a[v], b[v])) << v;
        // Bind poses are compared exactly, while skinned vertices are allowed a rounding
        // tolerance.
        EXPECT_EQ(before.rig->dataDict.Find(key)->get()->bindposes, after.rig->dataDict.Find(key)->get()->bindposes);
    }
    // And a shaped top differs from an unshaped one.
    auto plain = Avatar(true, "Plain");
    Frame();
    // Guards against both avatars agreeing merely because no shape was applied.
    EXPECT_FALSE(Near(Skinned(*plain.rig->dataDict.Find(RigDemo::kTopKey)->get()->skinned)[0],
                      Skinned(*before.rig->dataDict.Find(RigDemo::kTopKey)->get()->skinned)[0]));
}

// The head differs from other bones: its transform is scaled, so everything parented below it
// grows too, including props with skeletons of their own.
TEST_F(SkeletonTest, TheHeadAndWhatHangsUnderItScaleAsATransform) {
    auto avatar = Avatar(true);
    Frame();
    const auto faceBefore = InBoneSpace(*avatar.rig->faceSkinned, "Head");
    const auto hat = avatar.rig->mountDict.Find(RigDemo::kHatKey)->get();
    const vec3 hatTop = hat->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->bounds().max();
    avatar.rig->SetScale(BoneScaleType::Head, 1.3f, 1.3f, 1.3f);
    Frame();
    // In the head's space nothing moved; in the world the face and the hat grew with it.
    const auto face = InBoneSpace(*avatar.rig->faceSkinned, "Head");
    for (size_t v = 0; v < face.size(); ++v) EXPECT_TRUE(Near(face[v], faceBefore[v], 2e-5f)) << v;
    // Read after the scaling but used for both heights, which works because scaling a transform
    // about its own origin does not move it. A hat top 0.20 above the head must end 0.26 above it.
    const vec3 head = avatar.rig->GetBonePosition("Head");
    EXPECT_NEAR(hat->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->bounds().max().y - head.y,
                (hatTop.y - head.y) * 1.3f, 1e-4f);
}

// Compares the exchange map, the bones and the skinned parts of two rigs. The target is fresh
// because a factor of 1 or 0 may keep an axis, so an import over an earlier shape need not end in
// the same result.
TEST_F(SkeletonTest, ExportThenImportRoundTripsIntoAFreshRig) {
    auto first = Avatar(true, "First");
    auto& a = *first.rig;
    a.SetScale(BoneScaleType::Head, 1.2f, 1.15f, 1.2f);
    a.SetScale(BoneScaleType::Chest, 1.25f, 1, 1.1f);
    a.SetScale(BoneScaleType::UpperLeg, 1, 1.2f, 1);
    a.SetScale(BoneScaleType::LowerLeg, 1, 1.15f, 1);
    a.SetScale(BoneScaleType::Hand, 0.9f, 0.9f, 0.9f);
    a.SetScale(BoneScaleType::Foot, 1.1f, 1, 1.2f);
    a.SetScale(BoneScaleType::Breast, 1.3f, 1.3f, 1.3f);
    const auto map = a.ExportScaleData();

    auto second = Avatar(true, "Second");
    auto& b = *second.rig;
    b.ImportScaleData(&map);
    EXPECT_EQ(b.ExportScaleData(), map);
    for (size_t i = 0; i < a.skeleton->bones().size(); ++i) {
        // Both skeletons come from the same body model, so an index means the same bone in each.
        // The floats can be compared exactly because both rigs compute from the same original
        // poses.
        const Bone& x = *a.skeleton->bones()[i];
        const Bone& y = *b.skeleton->bones()[i];
        EXPECT_EQ(x.scale, y.scale) << x.boneName;
        EXPECT_EQ(x.bindpose, y.bindpose) << x.boneName;
        EXPECT_EQ(x.childLocPoses, y.childLocPoses) << x.boneName;
    }
    // The head's factors live on its transform, so comparing bind poses would miss a difference
    // there.
    EXPECT_EQ(b.GetBoneT("Head")->localScale(), a.GetBoneT("Head")->localScale());
    Frame();
    for (int key : {RigDemo::kTopKey, RigDemo::kSkirtKey, -2}) {
        const auto va = Skinned(*a.dataDict.Find(key)->get()->skinned);
        const auto vb = Skinned(*b.dataDict.Find(key)->get()->skinned);
        for (size_t v = 0; v < va.size(); ++v) ASSERT_TRUE(Near(va[v], vb[v])) << key << " " << v;
    }

    // The vector form does the same.
    auto third = Avatar(false, "Third");
    Engine::OrderedMap<int, vec3> vectors;
    // Three values can be read without a check because an export writes three for each region.
    for (const auto& [key, values] : map) vectors.Add(key, {values[0], values[1], values[2]});
    third.rig->ImportScaleData(&vectors);
    EXPECT_EQ(third.rig->ExportScaleData(), map);
}

TEST_F(SkeletonTest, ImportSkipsWhatCannotShapeAndAppliesTheRest) {
    auto avatar = Avatar();
    avatar.rig->SetScale(BoneScaleType::Head, 1.2f, 1.2f, 1.2f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Keys 99 and -1 are no regions and are skipped silently; 7 is one value short and 8 holds a
    // NaN, and those two are logged. 2, 0 and 12 are applied, and the fourth value of 12 is
    // ignored.
    const BodyShapeMap map{{99, {2, 2, 2}},   {-1, {2, 2, 2}},   {7, {1.1f, 1.2f}},          {8, {1, nan, 1}},
                           {2, {1.3f, 1, 1}}, {0, {1, 1.1f, 1}}, {12, {1.1f, 1.1f, 1.1f, 9}}};
    avatar.rig->ImportScaleData(&map);
    // The cast picks one of the two pointer overloads, as a bare nullptr fits both. A null map
    // changes nothing and logs nothing.
    avatar.rig->ImportScaleData(static_cast<const BodyShapeMap*>(nullptr));
    EXPECT_EQ(HostErrors(), 2);
    EXPECT_TRUE(HostSaid("RoleBoneData.ImportScaleData: region 7 needs three values; it is skipped"));
    EXPECT_TRUE(HostSaid("RoleBoneData.ImportScaleData: region 8 needs finite values; it is skipped"));
    // A list that is too short is refused as a whole; its first two values are not applied.
    EXPECT_EQ(avatar.rig->GetBoneScale(BoneScaleType::UpperArm), vec3(1));
    EXPECT_EQ(avatar.rig->GetBoneScale(BoneScaleType::LowerArm), vec3(1));
    EXPECT_EQ(avatar.rig->GetBoneScale(BoneScaleType::Chest), vec3(1.3f, 1, 1));
    EXPECT_EQ(avatar.rig->GetBoneScale(BoneScaleType::Foot), vec3(1.1f));
    // The head's rule holds for imports too: 1 keeps the head's current scale on that axis.
    EXPECT_EQ(avatar.rig->GetBoneScale(BoneScaleType::Head), vec3(1.2f, 1.1f, 1.2f));
}

TEST_F(SkeletonTest, TheExchangeMapsJsonForm) {
    const BodyShapeMap map{{4, {1, 1.5f, 0.1f}}, {0, {1.2f, 1.2f, 1.2f}}, {99, {}}};
    const std::string text = BodyShapeToJson(map);
    // Keys keep the map's order and are not sorted, whole numbers are written with a decimal, and
    // the float 0.1 is written short. Region 99 and its empty list pass through, since whether a
    // region can be shaped is decided at import.
    EXPECT_EQ(text, R"({"4":[1.0,1.5,0.1],"0":[1.2,1.2,1.2],"99":[]})");
    auto back = BodyShapeFromJson(text);
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(back.value, map);

    // Each expected text is only a part of the error. "4" and "04" are different JSON keys for the
    // same region, so they are caught after the number is read, while a key repeated letter for
    // letter is caught as a key.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {{"[1,2]", "no JSON object"},
               {"{\"4\":[1,2", "no JSON text"},
               {"{\"head\":[1,1,1]}", "the key \"head\" is no region number"},
               {"{\"4 \":[1,1,1]}", "the key \"4 \" is no region number"},
               {"{\"99999999999\":[1]}", "no region number"},
               {"{\"4\":1}", "region 4 needs a list of numbers"},
               {"{\"4\":[1,\"2\",3]}", "region 4 needs a list of numbers"},
               {"{\"4\":[1,1,1],\"04\":[1,1,1]}", "region 4 is given twice"},
               {"{\"4\":[1,1,1],\"4\":[2,2,2]}", "the key \"4\" is given twice"}};
    for (const auto& b : bad) {
        auto result = BodyShapeFromJson(b.text);
        EXPECT_FALSE(result) << b.text;
        EXPECT_NE(result.error.find(b.error), std::string::npos) << b.text << ": " << result.error;
    }
    // Beyond the float range a value becomes an infinity, which the rig refuses.
    auto huge = BodyShapeFromJson(R"({"2":[1e300,1,1]})");
    ASSERT_TRUE(huge);
    // 1e300 is beyond the largest float, about 3.4e38. Parsing still succeeds, and the check for
    // finite values at import is what skips the region.
    EXPECT_TRUE(std::isinf(huge.value.Find(2)->at(0)));
}

}  // namespace
}  // namespace Tamsel::Testing
