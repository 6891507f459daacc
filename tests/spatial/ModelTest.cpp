// Reading glTF binaries: the mirror into the left-handed world, skins, blend shapes,
// materials, clips, and the refusal of bad models.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/AnimationClip.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/mesh/Texture2D.h"
#include "platform/model/ModelAsset.h"
#include "tests/spatial/ArmModel.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Model {
namespace {

using Testing::ArmGlb;
using Testing::ArmOptions;
using Testing::Near;
using Testing::SameRotation;

// Builds a small two-bone arm as glTF binary bytes, loads it through this function and checks the
// result both as plain model data and as live engine objects. The tests of the good arm follow one
// geometry, node chain and clip through the mirror on x, so their numbers hang together. The
// refusal tests spoil that arm through its JSON, options, limits or raw bytes, and expect a null
// model with an error text that names the cause.
std::shared_ptr<ModelAsset> Load(const std::string& bytes, std::string& error, const ModelLimits& limits = {}) {
    return ModelAsset::LoadGlb("Arm", bytes, error, limits);
}

// The arm has four nodes: 0 Armature, 1 Upper and 2 Lower form a chain, and 3 is a second root
// that carries the mesh.
TEST(Model, LoadsTheNodeTreeMirroredOnX) {
    std::string error;
    auto model = Load(ArmGlb(), error);
    ASSERT_TRUE(model) << error;
    ASSERT_EQ(model->nodes().size(), 4u);
    EXPECT_EQ(model->roots(), (std::vector<int>{0, 3}));
    EXPECT_EQ(model->nodes()[0].name, "Armature");
    EXPECT_TRUE(Near(model->nodes()[0].position, {-2, 0, 0}));
    EXPECT_EQ(model->nodes()[1].children, std::vector<int>{2});
    EXPECT_EQ(model->nodes()[2].parent, 1);

    Engine::Engine engine;
    auto root = model->Instantiate();
    EXPECT_EQ(root->name(), "Arm");
    auto lower = root->transform().Find("Armature/Upper/Lower");
    ASSERT_TRUE(lower);
    EXPECT_TRUE(Near(lower->transform().position(), {-2, 1, 0}));
    auto renderer = root->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->objectName(), "ArmMesh");
    ASSERT_EQ(renderer->boneCount(), 2);
    // The bone has to be the transform of the instantiated node itself, not a copy, or turning the
    // node would leave the skin behind.
    EXPECT_EQ(renderer->bones()[1].get(), &lower->transform());
    EXPECT_EQ(renderer->rootBone()->name(), "Upper");
}

TEST(Model, MirrorsRotationsMatricesAndWinding) {
    std::string error;
    const float s = std::sqrt(0.5f);
    auto model = Load(ArmGlb({.edit =
                                  [&](nlohmann::json& doc) {
                                      doc["nodes"][0]["rotation"] = {0, 0, s, s};  // a quarter turn about glTF z
                                      // glTF matrices are stored column by column, so the last
                                      // four numbers hold the translation (3, 4, 5); the mirror
                                      // negates only x, giving (-3, 4, 5).
                                      doc["nodes"][3]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 4, 5, 1};
                                  }}),
                      error);
    ASSERT_TRUE(model) << error;
    // glTF's turn takes +x to +y; mirrored, engine -x goes to +y: a turn of -90 about z.
    EXPECT_TRUE(SameRotation(model->nodes()[0].rotation, Engine::Euler(0, 0, -90)));
    EXPECT_TRUE(Near(model->nodes()[0].rotation * glm::vec3(-1, 0, 0), {0, 1, 0}));
    EXPECT_TRUE(Near(model->nodes()[3].position, {-3, 4, 5}));

    const auto& mesh = *model->meshes()[0].mesh;
    // Vertex 0 at glTF (0.1, 0, 0) lies at engine (-0.1, 0, 0); its first triangle (0, 2, 1)
    // in glTF is wound (0, 1, 2) here and still faces +z, as it did in glTF.
    EXPECT_TRUE(Near(mesh.vertices()[0], {-0.1f, 0, 0}));
    const auto& t = mesh.GetTriangles(0);
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ((std::vector<uint32_t>{t[0], t[1], t[2]}), (std::vector<uint32_t>{0, 1, 2}));
    // The mirror by itself reverses the sense of a triangle, so two corners are swapped to restore
    // it; without the swap this cross product would point to -z.
    const glm::vec3 n =
        glm::cross(mesh.vertices()[t[1]] - mesh.vertices()[t[0]], mesh.vertices()[t[2]] - mesh.vertices()[t[0]]);
    EXPECT_GT(n.z, 0.0f);
    EXPECT_TRUE(Near(mesh.normals()[0], {0, 0, 1}));
    // v flips: glTF's v = 0 (top of the image) is 1 here.
    EXPECT_NEAR(mesh.uv()[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(mesh.uv()[9].y, 0.0f, 1e-6f);
}

TEST(Model, SkinsBlendShapesMaterialsAndClips) {
    std::string error;
    auto model = Load(ArmGlb(), error);
    ASSERT_TRUE(model) << error;
    const auto& mesh = *model->meshes()[0].mesh;
    ASSERT_EQ(mesh.bindposes().size(), 2u);
    // A bind matrix takes a point of the mesh into the space of its bone, so the elbow at (0, 1,
    // 0) must land on the lower bone's origin.
    EXPECT_TRUE(Near(mesh.bindposes()[1] * glm::vec4(0, 1, 0, 1), glm::vec4(0, 0, 0, 1)));
    ASSERT_EQ(mesh.boneWeights().size(), 10u);
    // The ten vertices stand in rows of two, so index 4 opens row 2, the elbow row, which has half
    // its weight on bone 1.
    EXPECT_EQ(mesh.boneWeights()[4].boneIndex1, 1);
    EXPECT_FLOAT_EQ(mesh.boneWeights()[4].weight0, 0.5f);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Bulge"), 0);
    EXPECT_EQ(mesh.GetBlendShapeIndex("Missing"), -1);
    EXPECT_FLOAT_EQ(mesh.GetBlendShapeFrameWeight(0, 0), 100.0f);
    EXPECT_EQ(model->meshes()[0].weights, std::vector<float>{25.0f});

    ASSERT_EQ(model->materials().size(), 1u);
    const auto& material = *model->materials()[0];
    EXPECT_EQ(material.name(), "Skin");
    EXPECT_TRUE(Near(glm::vec3(material.color()), {1.0f, 0.5f, 0.25f}));
    ASSERT_TRUE(material.mainTexture());
    EXPECT_EQ(material.mainTexture()->width(), 4);
    EXPECT_EQ(material.mainTexture()->height(), 2);

    Engine::Engine engine;
    auto root = model->Instantiate();
    auto renderer = root->GetComponentInChildren<Engine::SkinnedMeshRenderer>();
    EXPECT_FLOAT_EQ(renderer->GetBlendShapeWeight(0), 25.0f);
    EXPECT_EQ(renderer->sharedMaterial(), model->materials()[0]);

    auto clips = root->GetComponent<Engine::AnimationClipSet>();
    ASSERT_TRUE(clips);
    auto raise = clips->Find("Raise");
    ASSERT_TRUE(raise);
    EXPECT_FLOAT_EQ(raise->length(), 1.0f);
    auto lower = root->transform().Find("Armature/Upper/Lower");
    raise->SampleAnimation(*root, 1.0f);
    EXPECT_TRUE(SameRotation(lower->transform().localRotation(), Engine::Euler(0, 0, -90)));
    EXPECT_TRUE(Near(lower->transform().localPosition(), {-1, 1, 0}));
    // Halfway to the pose at 1 second: half of -90 degrees is -45, and x has gone half of the way
    // from 0 to -1.
    raise->SampleAnimation(*root, 0.5f);
    EXPECT_TRUE(SameRotation(lower->transform().localRotation(), Engine::Euler(0, 0, -45)));
    EXPECT_TRUE(Near(lower->transform().localPosition(), {-0.5f, 1, 0}));
}

// Weights are kept largest first and divided by their sum, so that the four add up to 1 again.
// With 0.5, 0.5, 0.02 and 0.01 the sum is 1.03, which gives about 0.485, 0.485, 0.019 and 0.010.
TEST(Model, KeepsTheLargestFourOfEightInfluencesRenormalised) {
    std::string error;
    auto model = Load(ArmGlb({.eightInfluences = true}), error);
    ASSERT_TRUE(model) << error;
    // Row 2: 0.5 and 0.5 from the first set, 0.02 and 0.01 from the second: all four kept.
    const auto& w = model->meshes()[0].mesh->boneWeights()[4];
    EXPECT_NEAR(w.weight0 + w.weight1 + w.weight2 + w.weight3, 1.0f, 1e-6f);
    EXPECT_NEAR(w.weight0, 0.5f / 1.03f, 1e-6f);
    EXPECT_NEAR(w.weight3, 0.01f / 1.03f, 1e-6f);
    // Row 0: 1 from the first set beats the second set's 0.02 and 0.01.
    const auto& w0 = model->meshes()[0].mesh->boneWeights()[0];
    EXPECT_NEAR(w0.weight0, 1.0f / 1.03f, 1e-6f);
}

// One way to spoil the arm. The text in what also becomes the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct BadCase {
    const char* what;
    ArmOptions options;
    const char* cause;  // a part of the error text
    ModelLimits limits = {};
};

// GoogleTest finds this by argument-dependent lookup and prints the case by its name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

class BadModel : public ::testing::TestWithParam<BadCase> {};

// These are EXPECT checks, so one that fails does not hide the others. The last one uses rfind
// from position 0, which can match only at the very beginning.
TEST_P(BadModel, IsRefusedWholeNamingTheCause) {
    const auto& c = GetParam();
    std::string error;
    EXPECT_FALSE(Load(ArmGlb(c.options), error, c.limits));
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    EXPECT_EQ(error.rfind("model Arm: ", 0), 0u) << error;
}

ArmOptions Edit(std::function<void(nlohmann::json&)> edit) { return ArmOptions{.edit = std::move(edit)}; }

ModelLimits Limits(std::function<void(ModelLimits&)> change) {
    ModelLimits limits;
    change(limits);
    return limits;
}

// The arm has 4 nodes, 10 vertices and an image 4 pixels wide, so the limits of 3, 9 and 3 are
// each exceeded by just one. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadModel,
    ::testing::Values(
        BadCase{"node_cycle", Edit([](auto& d) { d["nodes"][2]["children"] = {1}; }), "cycle"},
        BadCase{"own_child", Edit([](auto& d) { d["nodes"][2]["children"] = {2}; }), "own child"},
        BadCase{"two_parents", Edit([](auto& d) { d["nodes"][3]["children"] = {2}; }), "more than one parent"},
        BadCase{"missing_child", Edit([](auto& d) { d["nodes"][2]["children"] = {40}; }), "does not exist"},
        BadCase{"missing_accessor",
                Edit([](auto& d) { d["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; }), "accessor 99"},
        BadCase{"accessor_past_view", Edit([](auto& d) { d["accessors"][0]["count"] = 11; }), "past the end"},
        BadCase{"view_past_buffer", Edit([](auto& d) { d["bufferViews"][0]["byteLength"] = 100000; }), "past the end"},
        BadCase{"index_past_vertices", Edit([](auto& d) {
                    // This accessor exists, but it holds 4x4 matrices where indices must be single
                    // whole numbers, so the element type is what gets refused.
                    d["meshes"][0]["primitives"][0]["indices"] = d["skins"][0]["inverseBindMatrices"];
                }),
                "wrong element type"},
        BadCase{"index_value_past_vertices", Edit([](auto& d) {
                    // Points the index accessor at the first buffer view and reads its bytes as 24
                    // unsigned 16-bit numbers (5123 in glTF). Type and count are acceptable, so
                    // only comparing the values with the vertex count reveals the bad ones.
                    d["accessors"][4]["byteOffset"] = 0;
                    d["accessors"][4]["bufferView"] = 0;
                    d["accessors"][4]["count"] = 24;
                    d["accessors"][4]["componentType"] = 5123;
                }),
                "past its 10 vertices"},
        BadCase{"joint_past_skin", ArmOptions{.lowerJoint = 5}, "joint 5 of a skin with 2 joints"},
        BadCase{"bind_matrices_mismatch", Edit([](auto& d) { d["accessors"][6]["count"] = 1; }),
                "1 bind matrices for 2 joints"},
        BadCase{"missing_joint_node", Edit([](auto& d) {
                    // Still two joints, so the count agrees with the two bind matrices and the
                    // missing node 9 is the only thing wrong.
                    d["skins"][0]["joints"] = {1, 9};
                }),
                "joint node 9"},
        BadCase{"not_finite", ArmOptions{.positionOverride = std::numeric_limits<float>::quiet_NaN()}, "not finite"},
        BadCase{"not_finite_pose", Edit([](auto& d) {
                    // 1e39 is a finite double but lies beyond the largest float, about 3.4e38, so
                    // no finite float can hold it.
                    d["nodes"][1]["scale"] = {1, 1e39, 1};
                }),
                "not finite"},
        BadCase{"external_buffer", Edit([](auto& d) {
                    d["buffers"] = {{{"byteLength", 4}}, {{"byteLength", 4}, {"uri", "http://example.com/a.bin"}}};
                }),
                "external URI"},
        BadCase{"external_image", Edit([](auto& d) {
                    d["images"][0] = {{"uri", "skin.png"}};
                }),
                "external URI"},
        BadCase{"too_many_nodes", ArmOptions{}, "over the limit of 3", Limits([](auto& l) { l.maxNodes = 3; })},
        BadCase{"too_many_vertices", ArmOptions{}, "vertices than the limit",
                Limits([](auto& l) { l.maxVertices = 9; })},
        BadCase{"too_big", ArmOptions{}, "bytes, over the limit", Limits([](auto& l) { l.maxBytes = 100; })},
        BadCase{"image_too_big", ArmOptions{}, "over the limit",
                Limits([](auto& l) { l.imageLimits.maxDimension = 3; })},
        BadCase{"damaged_image", Edit([](auto& d) {
                    // The shortened view still lies inside the buffer, so the decoder has to
                    // notice. Forty bytes hold the 8-byte PNG signature and the 25-byte header
                    // chunk, then stop 7 bytes into what follows.
                    d["bufferViews"][d["images"][0]["bufferView"].template get<int>()]["byteLength"] = 40;
                }),
                "not a readable PNG"},
        BadCase{"image_view_past_buffer", Edit([](auto& d) {
                    d["bufferViews"][d["images"][0]["bufferView"].template get<int>()]["byteLength"] = 100000;
                }),
                "images[0] lies in a buffer view outside its buffer"},
        BadCase{"duplicate_target_names", Edit([](auto& d) {
                    auto& p = d["meshes"][0]["primitives"][0];
                    // A second target makes the count agree with the two names, so only the
                    // repeated name is left to refuse.
                    p["targets"].push_back(p["targets"][0]);
                    d["meshes"][0]["extras"]["targetNames"] = {"Bulge", "Bulge"};
                }),
                "two morph targets \"Bulge\""},
        BadCase{"target_names_short", Edit([](auto& d) {
                    d["meshes"][0]["extras"]["targetNames"] = {"Bulge", "Extra"};
                }),
                "targetNames"},
        BadCase{"missing_material", Edit([](auto& d) { d["meshes"][0]["primitives"][0]["material"] = 4; }),
                "missing material"},
        BadCase{"lines", Edit([](auto& d) { d["meshes"][0]["primitives"][0]["mode"] = 1; }), "points or lines"},
        BadCase{"sparse", Edit([](auto& d) {
                    d["accessors"][1]["sparse"] = {{"count", 1},
                                                   {"indices", {{"bufferView", 4}, {"componentType", 5123}}},
                                                   {"values", {{"bufferView", 1}}}};
                }),
                "sparse"},
        BadCase{"keys_not_ascending", Edit([](auto& d) { d["animations"][0]["samplers"][0]["input"] = 10; }), "key"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(Model, RefusesBrokenContainers) {
    const std::string good = ArmGlb();
    struct Case {
        std::string bytes;
        const char* cause;
    };
    std::string badVersion = good;
    // A GLB opens with three little-endian 32-bit numbers: magic, version and total length. Offset
    // 4 is the low byte of the version.
    badVersion[4] = 3;
    std::string badLength = good;
    // Offset 8 is the low byte of the total length. Adding 4 makes the header disagree with the
    // real size, even if the byte wraps round.
    badLength[8] = static_cast<char>(badLength[8] + 4);
    // The handwritten containers are 28 bytes (0x1c): 12 of header, 8 of chunk header and 8 of
    // content padded with spaces. The explicit 28 is needed because the string would otherwise end
    // at the first zero byte.
    const Case cases[] = {
        {"", "no glTF header"},
        {"glTF", "no glTF header"},
        {good.substr(0, good.size() - 4), "gives"},
        {badVersion, "version 3"},
        {badLength, "gives"},
        {std::string("glTF\x02\0\0\0\x1c\0\0\0\x08\0\0\0BIN\0{}      ", 28), "JSON chunk"},
        {std::string("glTF\x02\0\0\0\x1c\0\0\0\x08\0\0\0JSON[1,2    ", 28), "not a JSON object"},
        {std::string("glTF\x02\0\0\0\x1c\0\0\0\x08\0\0\0JSON{}      ", 28), "\"asset\" object not found"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.bytes, error)) << c.cause;
        EXPECT_NE(error.find(c.cause), std::string::npos) << c.cause << ": " << error;
    }
}

}  // namespace
}  // namespace Tamsel::Model
