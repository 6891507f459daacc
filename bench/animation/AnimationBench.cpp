// 20 demo roles on the two-layer role controller, each mid cross-fade on both layers, updated
// by one frame; and one full capture frame (51 bone records, 53 face values) read from its
// text and applied to a role with the demo face.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "avatar/capture/AnimationDriverInfo.h"
#include "avatar/capture/CaptureMotion.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/model/DemoClips.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Model = Tamsel::Model;

// The engine is declared first and so is built before the assets and animators and destroyed after
// them, which keeps it alive while they are released.
struct Roles {
    Engine::Engine engine;
    std::shared_ptr<Model::ModelAsset> clips;
    std::shared_ptr<Engine::AnimatorController> controller;
    std::vector<std::shared_ptr<Engine::Animator>> animators;

    // Loads the clips, parses the controller description and binds the two. A failure throws, so a
    // benchmark does not run on a half-built setup.
    Roles() {
        std::string error;
        clips = Model::ModelAsset::LoadGlb("RoleAnims", Model::DemoAnimationsGlb(), error);
        Engine::AnimatorControllerDesc desc;
        if (!clips || !Engine::AnimatorControllerDesc::Parse(Model::DemoControllerJson(), desc, error)) {
            throw std::runtime_error(error);
        }
        // The lookup ignores the name it is given: whichever model the description asks for, the
        // one clip asset answers.
        controller = Engine::AnimatorController::Bind(
            desc, [this](const std::string&) { return std::const_pointer_cast<const Model::ModelAsset>(clips); },
            error);
        if (!controller) throw std::runtime_error(error);
    }
    // A role is a fresh instance of the clip asset's own hierarchy. The roles share one
    // controller, and the vector keeps their animators for the timed loop.
    std::shared_ptr<Engine::Animator> Add() {
        auto role = clips->Instantiate();
        auto animator = role->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(controller);
        animators.push_back(animator);
        return animator;
    }
};

void BM_TwentyAnimatorsMidCrossFade(benchmark::State& state) {
    Roles roles;
    for (int i = 0; i < 20; ++i) {
        auto animator = roles.Add();
        animator->Play("Basic_Idle001", 0, 0.0f);
        animator->Play("Basic_Idle001", 1, 0.0f);
        // Role i starts i tenths of a second in, so the 20 roles stand at times from 0 to 1.9
        // seconds rather than in the same pose.
        animator->Update(0.1f * static_cast<float>(i));
        // At 1/60 second a step, 1e6 seconds would take 60 million steps.
        animator->CrossFadeInFixedTime("Hello", 1e6f, 0, 0.1f);  // a fade that never ends
        animator->CrossFadeInFixedTime("Hello", 1e6f, 1, 0.1f);
        // An update of no length, outside the timed loop, so that the first update after the fade
        // requests is not part of the measurement.
        animator->Update(0);
    }
    for (auto _ : state) {
        for (auto& animator : roles.animators) animator->Update(1.0f / 60.0f);
    }
    // One item is one role's update, so the rate reads as animators per second.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_TwentyAnimatorsMidCrossFade);

std::string FullFrameText() {
    nlohmann::json bones = nlohmann::json::array();
    for (int i = 0; i < 51; ++i) {
        // (sin a, 0, 0, cos a) has length 1 for any a and so is a valid rotation, by 2a about x.
        // Bone 50 has a = 0.5 and is turned by 1 radian.
        const float a = 0.01f * static_cast<float>(i);
        bones.push_back({{"rotation", {std::sin(a), 0.0f, 0.0f, std::cos(a)}},
                         {"translation", {0.0f, 0.0f, 0.0f}},
                         {"scale", {1.0f, 1.0f, 1.0f}}});
    }
    std::vector<float> face(53);
    // The values climb evenly from 0 to 52/53, about 0.98, and stay below 1.
    for (size_t i = 0; i < face.size(); ++i) face[i] = static_cast<float>(i) / 53.0f;
    return nlohmann::json{{"fullDriverData", bones}, {"faceDriverData", face}}.dump();
}

void BM_ReadAndApplyOneCaptureFrame(benchmark::State& state) {
    Roles roles;
    auto animator = roles.Add();
    std::string error;
    // Takes the second demo model as the face, so it depends on the order in which MakeDemoModels
    // returns them.
    auto faceModel = Model::ModelAsset::LoadGlb("Face", Model::MakeDemoModels()[1].bytes, error);
    auto face = faceModel->Instantiate(animator->gameObject());
    // Resolved once before the loop; the timing covers reading the text and applying the frame.
    const auto capture = Tamsel::CaptureFace::Resolve(face->GetComponentInChildren<Engine::SkinnedMeshRenderer>());
    const std::string text = FullFrameText();
    for (auto _ : state) {
        // A new frame for each pass, so no values from the pass before are left in it; building it
        // is part of the measured time.
        Tamsel::AnimationDriverInfo frame;
        if (!Tamsel::AnimationDriverInfo::Read(text, frame, error)) state.SkipWithError(error.c_str());
        Tamsel::ApplyCaptureFrame(frame, Tamsel::AIDetectType::FaceAndBody, *animator, capture);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadAndApplyOneCaptureFrame);

}  // namespace
