// Demo of the spatial layer: once the demo content's catalog is registered, instantiates the
// demo body, face and floor models through ResManager and prints what they hold: the body's
// skeleton and skinned mesh, the face's blend shapes, the floor's texture; then raises the
// body's left arm and prints where its hand went.
#include <memory>
#include <ostream>
#include <string>

#include "core/content/ResManager.h"
#include "host/DemoStep.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/mesh/Texture2D.h"

namespace {

namespace Engine = Tamsel::Engine;
using Tamsel::Common::ResManager;

// Runs as the success callback of each model load. The skinned renderer is looked for first and a
// plain mesh renderer only if there is none, so a model with neither prints no mesh line. The arm
// pose applies to the model named exactly "Body".
void Describe(std::ostream& out, const std::shared_ptr<Engine::GameObject>& model) {
    if (auto skinned = model->GetComponentInChildren<Engine::SkinnedMeshRenderer>()) {
        const auto& mesh = *skinned->sharedMesh();
        out << "models: " << model->name() << ": skinned mesh " << mesh.name() << ", " << mesh.vertexCount()
            << " vertices, " << skinned->boneCount() << " bones (root bone "
            << (skinned->rootBone() ? skinned->rootBone()->name() : "none") << "), " << mesh.blendShapeCount()
            << " blend shapes";
        // The last name is at index count - 1; without this check a mesh with no blend shapes
        // would ask for index -1. A single shape prints its name twice.
        if (mesh.blendShapeCount() > 0) {
            out << " (" << mesh.GetBlendShapeName(0) << " ... " << mesh.GetBlendShapeName(mesh.blendShapeCount() - 1)
                << ")";
        }
        out << "\n";
    } else if (auto renderer = model->GetComponentInChildren<Engine::MeshRenderer>()) {
        auto texture = renderer->sharedMaterial() ? renderer->sharedMaterial()->mainTexture() : nullptr;
        out << "models: " << model->name() << ": mesh " << renderer->drawnMesh()->name() << ", texture "
            << (texture ? std::to_string(texture->width()) + " x " + std::to_string(texture->height()) : "none")
            << "\n";
    }
    if (model->name() != "Body") return;
    // The hand is searched for from the arm, so its path starts below UpperArm_L. If either lookup
    // finds nothing, the pose is skipped.
    auto arm = model->transform().Find("Root/Hip/Spine01/Spine02/Spine03/Clavicle_L/UpperArm_L");
    auto hand = arm ? arm->transform().Find("LowerArm_L/Hand_L") : nullptr;
    if (!hand) return;
    // Held by value, so turning the arm below leaves this reading as it was.
    const glm::vec3 before = hand->transform().position();
    // Replaces the arm's local rotation rather than adding to it. The hand hangs below the arm, so
    // its position changes though its own rotation is not touched. Nothing here turns the arm
    // back.
    arm->transform().set_localRotation(Engine::Euler(0, 0, -80));
    const glm::vec3 after = hand->transform().position();
    out << "models: Body: left arm raised, hand from (" << before.x << ", " << before.y << ", " << before.z << ") to ("
        << after.x << ", " << after.y << ", " << after.z << ")\n";
}

const Tamsel::Host::DemoStep kModels{
    "models", 75, [](Tamsel::Host::DemoContext& ctx) {
        // The callbacks outlive this function, so they capture the stream itself and not a local.
        std::ostream& out = ctx.out;
        auto& engine = Engine::Engine::Current();
        // The hook's number is known only once AddFrameHook returns, after the lambda has been
        // made. Both share this int; a plain copy would still hold 0 when the hook removes itself.
        auto hook = std::make_shared<int>(0);
        // Waits for the content step's catalog, then loads once.
        *hook = engine.AddFrameHook(Engine::FramePhase::EarlyUpdate, [&out, &engine, hook] {
            if (Tamsel::Catalog::ContentCatalog::Instance().ResourceLocators().empty()) return;
            // Removed before the loads start: the locator list stays filled, so a hook left in
            // place would load all three models again on the next frame.
            engine.RemoveFrameHook(*hook);
            // The keys are string literals, so the pointer that the failure callback copies stays
            // valid after the loop.
            for (const char* key : {"Assets/Models/Body.glb", "Assets/Models/Face.glb", "Assets/Models/Floor.glb"}) {
                ResManager::Instance().LoadInstanceObjAsync(
                    key, [&out](std::shared_ptr<Engine::GameObject> model) { Describe(out, model); },
                    [&out, key] { out << "models: " << key << " failed\n"; });
            }
        });
    }};

}  // namespace
