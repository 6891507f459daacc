// The brain: put on the main camera's object, it makes live the active virtual camera of
// highest priority (the latest activated among equals) and, after the late step of each frame
// (the engine's camera-blend step), moves the camera to the live camera's pose and gives it
// its lens (field of view, orthographic size, clip planes), blending from the camera before
// as the blend settings say.
//
// Update modes: the virtual cameras move once a frame with the frame's time (LateUpdate and
// SmartUpdate), with the fixed steps' time of the frame (FixedUpdate), or only when asked
// (ManualUpdate, through ManualUpdate()); blends advance with the frame's time (LateUpdate)
// or with the fixed steps' time (FixedUpdate).
#pragma once

#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "platform/catalog/AssetRef.h"
#include "platform/engine/Component.h"
#include "platform/vcam/CameraBlend.h"
#include "platform/vcam/CameraState.h"

namespace Tamsel::Vcam {

class VirtualCameraBase;

class CameraBrain : public Engine::Component {
public:
    enum class UpdateMethod : int { FixedUpdate = 0, LateUpdate = 1, SmartUpdate = 2, ManualUpdate = 3 };
    enum class BlendUpdateMethod : int { FixedUpdate = 0, LateUpdate = 1 };

    ~CameraBrain() override;

    BlendDefinition defaultBlend{BlendStyle::EaseInOut, 2.0f};
    // The blends per pair of cameras: those set here, else those of the content's asset.
    std::shared_ptr<CameraBlendSettings> customBlends;
    Catalog::AssetRef<CameraBlendSettings> customBlendsAsset;
    UpdateMethod updateMethod = UpdateMethod::SmartUpdate;
    BlendUpdateMethod blendUpdateMethod = BlendUpdateMethod::LateUpdate;
    glm::vec3 worldUp{0.0f, 1.0f, 0.0f};

    // The live virtual camera, or none.
    std::shared_ptr<VirtualCameraBase> ActiveVirtualCamera() const;
    bool IsLive(const VirtualCameraBase& vcam) const;
    bool IsBlending() const { return blending_; }
    // The blend under way (a cut when none is).
    const BlendDefinition& ActiveBlend() const { return blend_; }
    // What the camera was given last.
    const CameraState& CurrentCameraState() const { return output_; }

    // One step now, with this delta time (for ManualUpdate; any mode may call it).
    void ManualUpdate(float deltaTime);

    static bool IsLiveInAnyBrain(const VirtualCameraBase& vcam);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

private:
    void Step(float cameraDelta, float blendDelta);
    std::shared_ptr<VirtualCameraBase> ChooseLive() const;
    BlendDefinition LookUpBlend(const VirtualCameraBase& from, const VirtualCameraBase& to) const;
    void Apply(const CameraState& state);

    std::weak_ptr<VirtualCameraBase> live_;
    bool hasLive_ = false;
    bool blending_ = false;
    BlendDefinition blend_;
    float blendElapsed_ = 0.0f;
    CameraState blendFrom_;
    CameraState output_;
    float fixedTime_ = 0.0f;  // of the fixed steps since the last frame's step
    int hookId_ = 0;
};
void ReadFields(Catalog::FieldReader& r, CameraBrain& c);

}  // namespace Tamsel::Vcam
