// Directional lights and the scene's ambient light. A light shines along its object's
// forward axis while it is enabled and its object is active.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"

namespace Tamsel::Render {

enum class LightType { Directional };

class Light : public Engine::Component {
public:
    ~Light() override;
    LightType type = LightType::Directional;
    glm::vec4 color{1, 1, 1, 1};  // authored (sRGB) colour
    float intensity = 1;

    // The lights that shine now, in the order they were enabled.
    static std::vector<std::shared_ptr<Light>> ActiveLights();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

// Scene-wide render settings.
struct RenderSettings {
    static glm::vec4 ambientLight;  // authored (sRGB) colour; (0.2, 0.2, 0.2, 1) to begin with
};

}  // namespace Tamsel::Render
