// Tells the shaders whether its camera is orthographic: the global keyword "_ORTHCAMPHOTO_ON"
// is on for an orthographic camera and off for a perspective one (the last change of any
// listener wins) and off once a listener is destroyed.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"

namespace Tamsel {

class CameraOrthListener : public Engine::Component {
public:
    static constexpr const char* kKeyword = "_ORTHCAMPHOTO_ON";
    ~CameraOrthListener() override;

    std::weak_ptr<Render::Camera> camera;
    bool isPreOrth = false;

    void RefreshState();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Tamsel
