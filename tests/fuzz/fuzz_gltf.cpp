// Fuzz target for the glTF binary reader: any input is read or refused with a cause; a model
// that is read is instantiated and its skinned meshes skinned, which must not fail either.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/ModelAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Tamsel::Model::ModelLimits limits;
    limits.maxVertices = 1 << 14;
    limits.maxIndices = 1 << 16;
    limits.imageLimits = {256, 256 * 256};
    std::string error;
    auto model = Tamsel::Model::ModelAsset::LoadGlb("fuzz", std::string_view(reinterpret_cast<const char*>(data), size),
                                                    error, limits);
    if (!model) {
        if (error.empty()) {
            std::fprintf(stderr, "fuzz_gltf: a refused model names no cause\n");
            std::abort();
        }
        return 0;
    }
    Tamsel::Engine::Engine engine;
    auto root = model->Instantiate();
    for (const auto& renderer : root->GetComponentsInChildren<Tamsel::Engine::SkinnedMeshRenderer>(true)) {
        std::vector<glm::vec3> positions, normals;
        renderer->SkinnedWorld(positions, normals);
    }
    return 0;
}
