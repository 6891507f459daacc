// The music wall's 3-D button: it faces the camera and keeps its size on screen (its scale
// grows with the distance to the camera), and a short click writes a console line.
#pragma once

#include <memory>

#include "core/input/EventTrigger3D.h"
#include "platform/render/Camera.h"

namespace Tamsel {

class MusicBtn : public EventTrigger3D {
public:
    ~MusicBtn() override;

    float initScale = 0.15f;
    // The camera to face; the scene's main camera is taken when it is missing.
    std::weak_ptr<Render::Camera> mainCam;

    // Turns the button as the camera is turned and sets its uniform scale to
    // distance x tan(fieldOfView x 0.5 x 0.01745) x initScale; without a camera it keeps its
    // pose and scale.
    void KeepColliderSizeWithCamera();
    void OnClick();

protected:
    void Awake() override;
    // The trigger's own late step, then KeepColliderSizeWithCamera.
    void LateUpdate() override;
};

}  // namespace Tamsel
