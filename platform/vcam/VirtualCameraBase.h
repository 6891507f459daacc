// A virtual camera: a component that works out, each frame it is live, where the main camera
// should be and how it should see (its state). A brain on the main camera makes live the
// active virtual camera of highest priority (the latest activated among equals) and blends
// the main camera from one live camera to the next.
//
// Each update runs the camera's stages in order (Body places it, Aim turns it, Noise, Finalize)
// and after each calls the extensions on its object, which may change the state.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/vcam/CameraState.h"

namespace Tamsel::Vcam {

class CameraExtension;
class InputAxisProvider;

class VirtualCameraBase : public Engine::Component {
public:
    ~VirtualCameraBase() override;

    int priority = 10;
    // What the camera follows and looks at (held weakly).
    std::weak_ptr<Engine::Transform> follow;
    std::weak_ptr<Engine::Transform> lookAt;

    // The targets, or none once their objects are gone.
    std::shared_ptr<Engine::Transform> Follow() const;
    std::shared_ptr<Engine::Transform> LookAt() const;
    void set_Follow(const std::shared_ptr<Engine::Transform>& target) { follow = target; }
    void set_LookAt(const std::shared_ptr<Engine::Transform>& target) { lookAt = target; }
    // The up direction of the last update.
    const glm::vec3& worldUp() const { return worldUp_; }

    // The state of its last update.
    const CameraState& State() const { return state_; }
    // Live: the brain of a camera shows it now.
    bool IsLive() const;
    // Increases each time a virtual camera is activated; later ones win ties of priority.
    long activationSequence() const { return activationSequence_; }
    // The input-axis provider on its object, or none.
    std::shared_ptr<InputAxisProvider> inputAxisProvider() const;

    // Works the state out for a frame; a negative delta time means the camera has just become
    // live (it jumps to its place and reads no input).
    virtual void UpdateCameraState(const glm::vec3& worldUp, float deltaTime) = 0;

    // The active and enabled virtual cameras.
    static std::vector<VirtualCameraBase*> activeCameras();

    // Extensions register themselves here while they are enabled.
    void AddExtension(CameraExtension* extension);
    void RemoveExtension(CameraExtension* extension);

protected:
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;

    // Runs the extensions after a stage.
    void InvokePostPipelineStage(Stage stage, CameraState& state, float deltaTime);
    // Writes the state and moves the camera's own object to its pose.
    void ApplyState(const CameraState& state);

    CameraState state_;
    glm::vec3 worldUp_{0.0f, 1.0f, 0.0f};

private:
    long activationSequence_ = 0;
    std::vector<CameraExtension*> extensions_;
};

}  // namespace Tamsel::Vcam
