// Overrides the scene-wide fog while it exists and puts the fog it found back when it is
// destroyed. With fogEnable false it leaves the scene's fog alone (it never switches fog off).
#pragma once

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Light.h"

namespace Tamsel {

class FogSetter : public Engine::Component {
public:
    ~FogSetter() override;
    bool fogEnable = true;
    glm::vec4 fogColor{0, 0, 0, 1};
    Render::FogMode fogMode = Render::FogMode::Linear;
    float startDis = 0;
    float endDis = 300;
    float densityForExpMode = 0.01f;
    bool hasChangedFogSetting = false;
    bool preFogEnable = false;
    glm::vec4 preFogColor{0, 0, 0, 1};
    Render::FogMode preFogMode = Render::FogMode::Linear;
    float preStartDis = 0;
    float preEndDis = 0;
    float preDensityForExpMode = 0;

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Tamsel
