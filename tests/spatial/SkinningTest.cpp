// CPU skinning of the arm model: a bent elbow and a blend shape, and the bone handles.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/ModelAsset.h"
#include "tests/spatial/ArmModel.h"
#include "tests/spatial/SpatialMatchers.h"

namespace Tamsel::Engine {
namespace {

using Testing::Near;

struct Arm {
    Engine engine;
    std::shared_ptr<GameObject> root;
    std::shared_ptr<GameObject> lower;
    std::shared_ptr<SkinnedMeshRenderer> renderer;

    Arm() {
        std::string error;
        auto model = Model::ModelAsset::LoadGlb("Arm", Testing::ArmGlb(), error);
        EXPECT_TRUE(model) << error;
        root = model->Instantiate();
        lower = root->transform().Find("Armature/Upper/Lower");
        renderer = root->GetComponentInChildren<SkinnedMeshRenderer>();
        renderer->SetBlendShapeWeight(0, 0);
    }
    std::vector<glm::vec3> World() const {
        std::vector<glm::vec3> positions, normals;
        renderer->SkinnedWorld(positions, normals);
        return positions;
    }
};

TEST(Skinning, BindPoseGivesTheMeshWhereTheArmatureStands) {
    Arm arm;
    const auto world = arm.World();
    ASSERT_EQ(world.size(), 10u);
    // The armature stands at engine x = -2; vertex 0 is glTF (0.1, 0, 0), engine (-0.1, 0, 0).
    EXPECT_TRUE(Near(world[0], {-2.1f, 0, 0}));
    EXPECT_TRUE(Near(world[9], {-1.9f, 2, 0}));
}

TEST(Skinning, QuarterTurnAtTheElbowBendsTheUpperRowsAndHalfTheMiddleRow) {
    Arm arm;
    // +90 about z takes +y (up the forearm) to -x.
    arm.lower->transform().set_localRotation(Euler(0, 0, 90));
    const auto world = arm.World();
    const glm::vec3 elbow(-2, 1, 0);
    // Top row (y = 2), x = -0.1 and +0.1 around the armature: 1 up and -0.1/+0.1 across the
    // elbow turn to 1 along -x and -0.1/+0.1 along y.
    EXPECT_TRUE(Near(world[8], elbow + glm::vec3(-1, -0.1f, 0)));
    EXPECT_TRUE(Near(world[9], elbow + glm::vec3(-1, 0.1f, 0)));
    // The elbow row is half on each bone: halfway between staying and turning.
    const glm::vec3 stay(-0.1f, 0, 0), turned(0, -0.1f, 0);
    EXPECT_TRUE(Near(world[4], elbow + (stay + turned) * 0.5f));
    // Rows on the upper bone do not move.
    EXPECT_TRUE(Near(world[0], {-2.1f, 0, 0}));
    EXPECT_TRUE(Near(world[3], {-1.9f, 0.5f, 0}));

    // The baked mesh holds the same positions relative to the renderer's object.
    Mesh baked;
    arm.renderer->BakeMesh(baked);
    ASSERT_EQ(baked.vertexCount(), 10);
    EXPECT_TRUE(Near(baked.vertices()[8], world[8]));  // the renderer's object sits at the origin
    EXPECT_EQ(baked.GetTriangles(0), arm.renderer->sharedMesh()->GetTriangles(0));
}

TEST(Skinning, BlendShapeAtFiftyMovesHalfItsOffsetAndFollowsTheBones) {
    Arm arm;
    arm.renderer->SetBlendShapeWeight(0, 50);
    auto world = arm.World();
    EXPECT_TRUE(Near(world[8], {-2.1f, 2, 0.5f}));
    EXPECT_TRUE(Near(world[0], {-2.1f, 0, 0}));
    arm.renderer->SetBlendShapeWeight(0, 100);
    arm.lower->transform().set_localRotation(Euler(0, 90, 0));  // about the forearm: +z turns to +x
    world = arm.World();
    EXPECT_TRUE(Near(world[8], glm::vec3(-2, 1, 0) + Euler(0, 90, 0) * glm::vec3(-0.1f, 1, 1)));
}

TEST(Skinning, MovingTheArmatureMovesTheSkinAndAMissingBoneLeavesItsVerticesInPlace) {
    Arm arm;
    arm.root->transform().set_position({0, 10, 0});
    auto world = arm.World();
    EXPECT_TRUE(Near(world[0], {-2.1f, 10, 0}));
    DestroyImmediate(arm.lower);
    EXPECT_EQ(arm.renderer->bones()[1], nullptr);
    world = arm.World();
    // Vertices on the lost bone stay where the renderer's object puts the mesh unskinned.
    EXPECT_TRUE(Near(world[8], glm::vec3(0, 10, 0) + glm::vec3(0.1f, 2, 0) * glm::vec3(-1, 1, 1)));
}

TEST(Skinning, WeightsOutOfRangeAreRefused) {
    Arm arm;
    arm.renderer->SetBlendShapeWeight(3, 20);
    EXPECT_EQ(arm.renderer->GetBlendShapeWeight(3), 0.0f);
    EXPECT_EQ(arm.renderer->blendShapeWeights().size(), 1u);
}

}  // namespace
}  // namespace Tamsel::Engine
