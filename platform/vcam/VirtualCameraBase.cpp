/*
 * Keeps one process-wide list of enabled cameras and, for each camera, the list of extensions
 * called after its stages. OnEnable takes the next activation number, joins the list and collects
 * extensions already enabled; OnDisable and the destructor leave it. During an update, a subclass
 * calls InvokePostPipelineStage after each stage, then ApplyState to store the result and move the
 * object.
 */
#include "platform/vcam/VirtualCameraBase.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/vcam/CameraBrain.h"
#include "platform/vcam/CameraExtension.h"
#include "platform/vcam/InputAxisProvider.h"

namespace Tamsel::Vcam {
namespace {

// Never destroyed: a camera held until the process ends still leaves it safely.
std::vector<VirtualCameraBase*>& Active() {
    static auto* cameras = new std::vector<VirtualCameraBase*>();
    return *cameras;
}

long& LastActivation() {
    static long sequence = 0;
    return sequence;
}

std::shared_ptr<Engine::Transform> Alive(const std::weak_ptr<Engine::Transform>& weak) {
    // Both tests are needed: someone else's shared pointer can keep a transform locked after its
    // game object has died.
    auto transform = weak.lock();
    return transform && transform->gameObject().IsAlive() ? transform : nullptr;
}

}  // namespace

// Erasing here as well as in OnDisable leaves no dangling pointer in the list; a second erase
// finds nothing.
VirtualCameraBase::~VirtualCameraBase() { std::erase(Active(), this); }

std::shared_ptr<Engine::Transform> VirtualCameraBase::Follow() const { return Alive(follow); }
std::shared_ptr<Engine::Transform> VirtualCameraBase::LookAt() const { return Alive(lookAt); }

bool VirtualCameraBase::IsLive() const { return CameraBrain::IsLiveInAnyBrain(*this); }

std::shared_ptr<InputAxisProvider> VirtualCameraBase::inputAxisProvider() const {
    return GetComponent<InputAxisProvider>();
}

std::vector<VirtualCameraBase*> VirtualCameraBase::activeCameras() {
    std::vector<VirtualCameraBase*> found;
    for (auto* camera : Active()) {
        // A listed camera may still be inactive, so the state is asked at each call.
        if (camera->isActiveAndEnabled()) found.push_back(camera);
    }
    return found;
}

void VirtualCameraBase::OnEnable() {
    // Every enable takes a new number, so switching a camera off and on makes it the latest; 0
    // means never enabled.
    activationSequence_ = ++LastActivation();
    if (std::find(Active().begin(), Active().end(), this) == Active().end()) Active().push_back(this);
    // Extensions on the object that were enabled before the camera.
    if (auto go = gameObject()) {
        for (const auto& extension : go->GetComponents<CameraExtension>()) {
            if (extension->isActiveAndEnabled()) AddExtension(extension.get());
        }
    }
}

void VirtualCameraBase::OnDisable() { std::erase(Active(), this); }

void VirtualCameraBase::AddExtension(CameraExtension* extension) {
    // An extension can arrive both by its own call and through OnEnable; a duplicate would run
    // twice per stage.
    if (std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end())
        extensions_.push_back(extension);
}

void VirtualCameraBase::RemoveExtension(CameraExtension* extension) { std::erase(extensions_, extension); }

void VirtualCameraBase::InvokePostPipelineStage(Stage stage, CameraState& state, float deltaTime) {
    // A copy: an extension may switch itself (or another) off while it runs.
    const auto extensions = extensions_;
    for (auto* extension : extensions) {
        // The copy may hold an extension removed by an earlier callback, so membership is tested
        // before the pointer is used.
        if (std::find(extensions_.begin(), extensions_.end(), extension) == extensions_.end()) continue;
        if (!extension->isActiveAndEnabled()) continue;
        Engine::Engine::Current().Guard(Engine::DescribeStep(*extension, "PostPipelineStageCallback"),
                                        [&] { extension->PostPipelineStageCallback(*this, stage, state, deltaTime); });
    }
}

void VirtualCameraBase::ApplyState(const CameraState& state) {
    state_ = state;
    if (auto go = gameObject()) go->transform().SetPositionAndRotation(state.position, state.rotation);
}

}  // namespace Tamsel::Vcam
