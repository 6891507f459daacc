// CPU skinning of 20,000 vertices over 60 bones, and world-pose reads over 10,000 objects in
// a hierarchy (cached, and after the root moved so that every pose is recomputed).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/mesh/Skinning.h"

namespace {

namespace Engine = Tamsel::Engine;
constexpr int kVertices = 20000;
constexpr int kBones = 60;

// A chain of bones one unit apart, a column of vertices along it, each weighted over four
// neighbouring bones, with two blend shapes.
struct SkinnedColumn {
    // Declared first so that it outlives the bones and the renderer, which are released before it.
    Engine::Engine engine;
    std::vector<std::shared_ptr<Engine::GameObject>> bones;
    std::shared_ptr<Engine::SkinnedMeshRenderer> renderer;

    SkinnedColumn() {
        // The fixed seed gives the same vertices, weights and deltas on each run of a build, so
        // timings can be compared.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        std::shared_ptr<Engine::GameObject> parent;
        std::vector<glm::mat4> bindposes;
        std::vector<std::shared_ptr<Engine::Transform>> transforms;
        for (int b = 0; b < kBones; ++b) {
            auto bone = Engine::GameObject::Create("bone" + std::to_string(b));
            // The parent is set before the local position, which is then one unit above that
            // parent: bone b ends up at height b, and the first bone, with no parent, at 0.
            if (parent) bone->SetParent(parent);
            bone->transform().set_localPosition({0, parent ? 1.0f : 0.0f, 0});
            // The bind pose is taken while the chain is still straight. It has to come before the
            // bending at the end of the constructor, or the bent pose would itself count as the
            // rest pose.
            bindposes.push_back(glm::inverse(bone->transform().localToWorldMatrix()));
            transforms.push_back(bone->transform().shared());
            bones.push_back(bone);
            parent = bone;
        }
        auto mesh = std::make_shared<Engine::Mesh>("column");
        std::vector<glm::vec3> vertices(kVertices), normals(kVertices);
        std::vector<Engine::BoneWeight> weights(kVertices);
        for (int v = 0; v < kVertices; ++v) {
            // Heights run from 0 to just under the last bone: vertex 19,999 is at 19,999 * 59 /
            // 20,000, about 58.997.
            const float y = static_cast<float>(v) * (kBones - 1) / kVertices;
            vertices[v] = {unit(random) - 0.5f, y, unit(random) - 0.5f};
            // The small offset also gives y a fixed 0.001, so the vector has some length even for
            // a vertex on the axis and normalize does not divide by zero.
            normals[v] = glm::normalize(glm::vec3(vertices[v].x, 0, vertices[v].z) + glm::vec3(1e-3f));
            // The cap keeps the four indices inside the chain. At height 58.997 the whole part is
            // 58, which is cut to 56, so the vertex uses bones 56 to 59.
            const int b = std::min(static_cast<int>(y), kBones - 4);
            float w[4] = {unit(random), unit(random), unit(random), unit(random)};
            // Dividing by the sum makes the four weights add up to 1, as a blend needs: draws of
            // 0.2, 0.4, 0.6 and 0.8 add up to 2 and become 0.1, 0.2, 0.3 and 0.4.
            const float sum = w[0] + w[1] + w[2] + w[3];
            weights[v] = {b, b + 1, b + 2, b + 3, w[0] / sum, w[1] / sum, w[2] / sum, w[3] / sum};
        }
        mesh->set_vertices(vertices);
        mesh->set_normals(normals);
        mesh->set_boneWeights(weights);
        mesh->set_bindposes(bindposes);
        for (const char* shape : {"bulge", "twist"}) {
            std::vector<glm::vec3> deltas(kVertices);
            for (auto& d : deltas) d = {unit(random) * 0.01f, 0, 0};
            mesh->AddBlendShapeFrame(shape, 100, deltas);
        }
        auto holder = Engine::GameObject::Create("skin");
        renderer = holder->AddComponent<Engine::SkinnedMeshRenderer>();
        renderer->set_sharedMesh(mesh);
        renderer->set_bones(transforms);
        // Only the first shape, bulge, is given a weight here; 50 is set against a frame
        // registered at 100.
        renderer->SetBlendShapeWeight(0, 50);
        // Each bone but the first turns by 1.5 degrees relative to its parent, so the bend adds up
        // to 59 * 1.5 = 88.5 degrees at the last one. Without this the pose would equal the bind
        // pose and every skin matrix would be the identity.
        for (int b = 1; b < kBones; ++b)
            bones[static_cast<size_t>(b)]->transform().set_localRotation(Engine::Euler(0, 0, 1.5f));
    }
};

// Skin matrices and linear blend skinning of positions and normals.
void BM_CpuSkinning(benchmark::State& state) {
    SkinnedColumn column;
    const auto& mesh = *column.renderer->sharedMesh();
    // The output arrays are sized once, outside the loop, because SkinVertices gets bare pointers
    // and a count. Each must hold kVertices elements.
    std::vector<glm::vec3> positions(kVertices), normals(kVertices);
    Engine::SkinMatrices skin;
    for (auto _ : state) {
        column.renderer->ComputeSkin(skin);
        // The input is the mesh's own vertices and normals, so the blend shape weight set in the
        // constructor plays no part in this figure.
        Engine::SkinVertices(skin, mesh.boneWeights().data(), mesh.vertices().data(), mesh.normals().data(), kVertices,
                             glm::mat4(1.0f), positions.data(), normals.data());
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_CpuSkinning)->Unit(benchmark::kMicrosecond);

// The renderer's whole CPU path: blend shapes at their weights, then skinning.
void BM_CpuSkinningWithBlendShapes(benchmark::State& state) {
    SkinnedColumn column;
    std::vector<glm::vec3> positions, normals;
    for (auto _ : state) {
        // The same two vectors are passed in each time. They start empty, so any growth they need
        // falls in the first iterations and not in each one.
        column.renderer->SkinnedWorld(positions, normals);
        benchmark::DoNotOptimize(positions.data());
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
}
BENCHMARK(BM_CpuSkinningWithBlendShapes)->Unit(benchmark::kMicrosecond);

// 10,000 objects: ten branches of ten, four levels deep under one root (1 + 10 + 100 +
// 1,000 + 10,000 = 11,111; the 10,000 leaves are read).
struct Forest {
    Engine::Engine engine;
    std::shared_ptr<Engine::GameObject> root;
    std::vector<std::shared_ptr<Engine::GameObject>> leaves;

    Forest() {
        root = Engine::GameObject::Create("root");
        std::vector<std::shared_ptr<Engine::GameObject>> level = {root};
        // Each pass replaces the level with its children, so it holds 10, 100, 1,000 and then
        // 10,000 objects, and what remains after the fourth pass is the leaves.
        for (int depth = 0; depth < 4; ++depth) {
            std::vector<std::shared_ptr<Engine::GameObject>> next;
            for (const auto& parent : level) {
                for (int i = 0; i < 10; ++i) {
                    auto child = Engine::GameObject::Create("n");
                    child->SetParent(parent);
                    // Siblings differ in place and heading, from x = 0 and 0 degrees to x = 0.9
                    // and 324 degrees.
                    child->transform().SetLocalPositionAndRotation({0.1f * i, 1, 0}, Engine::Euler(0, 36.0f * i, 5));
                    // The scale is slightly off 1 so that it matters in every world pose: over
                    // four levels it multiplies up to 1.01^4, about 1.041.
                    child->transform().set_localScale({1.01f, 1.01f, 1.01f});
                    next.push_back(child);
                }
            }
            level = std::move(next);
        }
        leaves = std::move(level);
    }
    // The sum depends on every leaf, and the callers hand it to DoNotOptimize, so the compiler
    // cannot drop the reads.
    float ReadAll() const {
        float sum = 0;
        for (const auto& leaf : leaves) sum += leaf->transform().position().y;
        return sum;
    }
};

void BM_WorldPoseReadsCached(benchmark::State& state) {
    Forest forest;
    // This untimed pass has every leaf's pose worked out beforehand; otherwise the first timed
    // iteration would include that work.
    forest.ReadAll();
    for (auto _ : state) benchmark::DoNotOptimize(forest.ReadAll());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(forest.leaves.size()));
}
BENCHMARK(BM_WorldPoseReadsCached)->Unit(benchmark::kMicrosecond);

void BM_WorldPoseReadsAfterRootMoved(benchmark::State& state) {
    Forest forest;
    float x = 0;
    for (auto _ : state) {
        // The position changes on each iteration, so the move is never a repeat of the current
        // value.
        forest.root->transform().set_position({x += 0.01f, 0, 0});  // every pose below is stale
        benchmark::DoNotOptimize(forest.ReadAll());
    }
    // Items are leaf reads, 10,000 per iteration. The refresh of the 1,110 objects between root
    // and leaves is part of the time but not of the count.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(forest.leaves.size()));
}
BENCHMARK(BM_WorldPoseReadsAfterRootMoved)->Unit(benchmark::kMicrosecond);

// Guard for the figures: a build that flushes subnormals would measure another compare.
void BM_SubnormalsPreserved(benchmark::State& state) {
    // No return is needed here: once an error is set before the loop, the library runs none of its
    // iterations.
    if (!Engine::Mathf::SubnormalsPreserved()) state.SkipWithError("subnormal floats are flushed in this build");
    for (auto _ : state) benchmark::DoNotOptimize(Engine::Mathf::Approximately(0.0f, Engine::Mathf::Epsilon * 7));
}
BENCHMARK(BM_SubnormalsPreserved);

}  // namespace
