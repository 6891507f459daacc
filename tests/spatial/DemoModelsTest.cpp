// The demo models: rigged as the avatar rig and motion capture expect, and the copies in the
// demo content are what the code makes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/mesh/Texture2D.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Model {
namespace {

using ::testing::Contains;

// Builds the demo models in memory, loads them through the GLB reader and checks the rig, the face
// shapes, the floor and the stored copies. Demo finds one model by file name and returns null when
// there is none, so the tests assert on it first. RigBones is the shared list of names that both
// the body's skin and the face's hierarchy must contain. The body and face tests then instantiate
// the model and pose it to see the skinned result, while the last test compares fresh models with
// the files on disk.
std::shared_ptr<ModelAsset> Demo(const std::string& file) {
    for (const auto& model : MakeDemoModels()) {
        if (model.fileName != file) continue;
        std::string error;
        // The asset name is the file name less its last four characters, so "Body.glb" becomes
        // "Body"; the argument must therefore end in a four-character extension.
        auto asset = ModelAsset::LoadGlb(file.substr(0, file.size() - 4), model.bytes, error);
        EXPECT_TRUE(asset) << error;
        return asset;
    }
    return nullptr;
}

// The bones the rig names: regions, finger cascades and capture bones.
std::vector<std::string> RigBones() {
    std::vector<std::string> bones = {"Root", "Hip", "Head", "Neck01", "Spine01", "Spine02", "Spine03"};
    // Each side adds 9 limb bones and 5 x 3 finger bones, 24 in all, so with the 7 in the middle
    // the list has 55 names. The side comes last, after the number: "Index01_L".
    for (const char* side : {"_L", "_R"}) {
        for (const char* b : {"Bust01", "Clavicle", "UpperArm", "LowerArm", "Hand", "Thigh", "Calf", "Foot", "Ball"}) {
            bones.push_back(std::string(b) + side);
        }
        for (const char* f : {"Index", "Middle", "Pinky", "Ring", "Thumb"}) {
            for (const char* n : {"01", "02", "03"}) bones.push_back(std::string(f) + n + side);
        }
    }
    return bones;
}

TEST(DemoModels, TheBodysSkinListsEveryRigBoneOnceWithItsBindPose) {
    auto body = Demo("Body.glb");
    ASSERT_TRUE(body);
    ASSERT_EQ(body->skins().size(), 1u);
    std::set<std::string> names;
    for (int joint : body->skins()[0].joints) names.insert(body->nodes()[static_cast<size_t>(joint)].name);
    // The set drops repeats, so its size equals the joint count only if no two joints share a
    // name.
    EXPECT_EQ(names.size(), body->skins()[0].joints.size());  // each name once
    for (const auto& bone : RigBones()) EXPECT_TRUE(names.count(bone)) << bone;
    EXPECT_EQ(body->meshes()[0].mesh->bindposes().size(), names.size());

    // Declared before the instance so that it is destroyed after it.
    Engine::Engine engine;
    auto root = body->Instantiate();
    ASSERT_TRUE(root->transform().Find("Root"));
    auto renderer = root->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    // Standing 1.6 up to the neck top, facing +z; the left hand on the -x side.
    const auto bounds = renderer->bounds();
    EXPECT_NEAR(bounds.min().y, 0.0f, 1e-4f);
    auto hand = root->transform().Find("Root/Hip/Spine01/Spine02/Spine03/Clavicle_L/UpperArm_L/LowerArm_L/Hand_L");
    ASSERT_TRUE(hand);
    EXPECT_LT(hand->transform().position().x, -0.6f);
    // Raising the left arm lifts the hand's vertices above the shoulder.
    auto upper = root->transform().Find("Root/Hip/Spine01/Spine02/Spine03/Clavicle_L/UpperArm_L");
    // The arm points along -x, and a positive turn about z would take -x down to -y. At -80
    // degrees (-1, 0) goes to about (-0.17, 0.98), which is almost straight up.
    upper->transform().set_localRotation(Engine::Euler(0, 0, -80));
    EXPECT_GT(hand->transform().position().y, 1.9f);
    // Bounds are asked for again because the earlier value is a copy from before the turn. The
    // hand's transform alone would not show that the skinned vertices followed it.
    EXPECT_GT(renderer->bounds().max().y, 2.0f);
}

TEST(DemoModels, TheFaceHoldsTheSkeletonUnderRootAndEveryFaceMotion) {
    auto face = Demo("Face.glb");
    ASSERT_TRUE(face);
    Engine::Engine engine;
    auto root = face->Instantiate();
    auto skeleton = root->transform().Find("Root");
    ASSERT_TRUE(skeleton);
    // Collects names from "Root" down, so a bone placed elsewhere in the model would be reported
    // as absent. Bones beyond the rig's list are allowed.
    std::set<std::string> names;
    skeleton->VisitPreOrder([&](const Engine::GameObject& go) {
        names.insert(go.name());
        return true;
    });
    for (const auto& bone : RigBones()) EXPECT_TRUE(names.count(bone)) << bone;

    auto renderer = root->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    const auto& mesh = *renderer->sharedMesh();
    const char* motions[] = {"browDownRight",  "cheekPuff_1",      "eyeBlinkLeft",  "jawOpen",   "mouthFrownRight",
                             "mouthFrownLeft", "mouthUpperUpLeft", "noseSneerLeft", "tongueOut", "Fcl_EYE_Close"};
    for (const char* m : motions) EXPECT_GE(mesh.GetBlendShapeIndex(m), 0) << m;
    // The count is fixed here as well as compared with the name list, so adding or removing a face
    // shape means changing this number too.
    EXPECT_EQ(mesh.blendShapeCount(), 51);
    EXPECT_EQ(mesh.blendShapeCount(), static_cast<int>(DemoFaceShapeNames().size()));
    // Opening the jaw moves the chin down.
    std::vector<glm::vec3> shut, open, normals;
    // Taken before the weight is set, as the rest pose to measure from. The normals are only a
    // buffer the call needs, and the second call reuses it.
    renderer->SkinnedWorld(shut, normals);
    renderer->SetBlendShapeWeight(mesh.GetBlendShapeIndex("jawOpen"), 100);
    renderer->SkinnedWorld(open, normals);
    // Starting from 0 keeps the largest downward move of any vertex. If the shape moved nothing
    // down, this would stay 0 and miss the expected -0.03.
    float lowest = 0;
    for (size_t v = 0; v < shut.size(); ++v) lowest = std::min(lowest, open[v].y - shut[v].y);
    EXPECT_NEAR(lowest, -0.03f, 1e-4f);
}

TEST(DemoModels, TheFloorIsATexturedQuadFacingUp) {
    auto floor = Demo("Floor.glb");
    ASSERT_TRUE(floor);
    const auto& mesh = *floor->meshes()[0].mesh;
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_TRUE(Testing::Near(mesh.normals()[0], {0, 1, 0}));
    const auto& t = mesh.GetTriangles(0);
    // The winding is checked apart from the stored normals, since either could be wrong alone. For
    // corners (0,0,0), (0,0,1), (1,0,0) the cross product is (0,1,0): up, so y is positive.
    const glm::vec3 n =
        glm::cross(mesh.vertices()[t[1]] - mesh.vertices()[t[0]], mesh.vertices()[t[2]] - mesh.vertices()[t[0]]);
    EXPECT_GT(n.y, 0.0f);  // clockwise seen from above: the front faces up
    ASSERT_TRUE(floor->materials()[0]->mainTexture());
    EXPECT_EQ(floor->materials()[0]->mainTexture()->width(), 64);
}

// The demo content holds the models as the code makes them (compared as read, so that a
// different image compressor cannot tell them apart).
TEST(DemoModels, TheDemoContentHoldsTheModelsAsMade) {
    auto models = MakeDemoModels();
    // Garments come from a function of their own but are stored in the same folder, so they join
    // the list and get the same comparison.
    for (auto& garment : MakeDemoGarments()) models.push_back(std::move(garment));
    for (const auto& made : models) {
        const std::string path = std::string(TAMSEL_SOURCE_DIR) + "/content/demo/models/Assets/Models/" + made.fileName;
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in) << path << " is missing: run tamsel-tool model demo content/demo/models/Assets/Models";
        // The extra parentheses around the first iterator matter: without them the line would
        // declare a function instead of reading the file.
        const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        // Both sides go through the same loader, so what is compared is the loaded content and not
        // the bytes of the file.
        auto a = ModelAsset::LoadGlb("a", made.bytes, error);
        auto b = ModelAsset::LoadGlb("b", stored, error);
        ASSERT_TRUE(a && b) << error;
        // The size checks are ASSERT because the loops below index both models with one counter;
        // going on after a mismatch could read past the end of the shorter one.
        ASSERT_EQ(a->nodes().size(), b->nodes().size()) << made.fileName << ": rebuild the demo models";
        for (size_t i = 0; i < a->nodes().size(); ++i) {
            EXPECT_EQ(a->nodes()[i].name, b->nodes()[i].name);
            EXPECT_EQ(a->nodes()[i].position, b->nodes()[i].position) << a->nodes()[i].name;
        }
        ASSERT_EQ(a->meshes().size(), b->meshes().size());
        for (size_t m = 0; m < a->meshes().size(); ++m) {
            const auto& ma = *a->meshes()[m].mesh;
            const auto& mb = *b->meshes()[m].mesh;
            // Compared exactly, with no tolerance, so any change to the generated geometry calls
            // for the stored models to be rebuilt.
            EXPECT_EQ(ma.vertices(), mb.vertices()) << made.fileName << ": rebuild the demo models";
            EXPECT_EQ(ma.triangles(), mb.triangles());
            EXPECT_EQ(ma.boneWeights(), mb.boneWeights());
            EXPECT_EQ(ma.bindposes(), mb.bindposes());
            ASSERT_EQ(ma.blendShapeCount(), mb.blendShapeCount());
            for (int s = 0; s < ma.blendShapeCount(); ++s) {
                EXPECT_EQ(ma.GetBlendShapeName(s), mb.GetBlendShapeName(s));
                EXPECT_EQ(ma.blendShapes()[static_cast<size_t>(s)].frames[0].deltaVertices,
                          mb.blendShapes()[static_cast<size_t>(s)].frames[0].deltaVertices);
            }
        }
        ASSERT_EQ(a->textures().size(), b->textures().size());
        // Decoded pixels are compared, so PNG data packed in another way still passes as long as
        // the picture is the same.
        for (size_t t = 0; t < a->textures().size(); ++t)
            EXPECT_EQ(a->textures()[t]->pixels(), b->textures()[t]->pixels());
    }
}

}  // namespace
}  // namespace Tamsel::Model
