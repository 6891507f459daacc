// Stage lights: swaps light cookies at random times, switches groups of objects on and off
// in random bursts, and fades lights and the tint of glowing materials through a list of
// colours (one fade per burst; fades that overlap both run, the later one's values last).
// Random times are drawn from the engine's random source, both ends included.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/catalog/AssetRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/Texture.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Light.h"

namespace Tamsel {

enum class LightState { UntilFlicker = 0, Flicker = 1 };

class LightController : public Engine::Component {
public:
    ~LightController() override;

    // State.
    LightState lightState = LightState::UntilFlicker;
    std::vector<std::shared_ptr<Engine::Renderer>> renderersMat;  // the renderers of GOMaterials found
    std::vector<float> startMatAlpha;                             // their "_TintColor" alpha at start
    std::vector<bool> startStatsOfLight;                          // objs active at start
    float untilFlickerTimer = 0;
    float frequencyTimer = 0;
    float flickeringTimer = 0;
    float cookieTimer = 0;
    int colorNumber = 0;

    // Settings.
    std::vector<std::shared_ptr<Engine::Texture>> cookies;
    float minChangeCookie = 0, maxChangeCookie = 0;
    std::vector<std::shared_ptr<Engine::GameObject>> objs;
    std::vector<std::shared_ptr<Render::Light>> cookieLight;
    float minUntilFlicker = 0, maxUntilFlicker = 0;
    float minFlickerFrequency = 0, maxFlickerFrequency = 0;
    float minFlickering = 0, maxFlickering = 0;
    std::vector<std::shared_ptr<Render::Light>> colorLights;
    std::vector<glm::vec4> colors;
    std::vector<std::shared_ptr<Engine::GameObject>> GOMaterials;
    float timeChangeColor = 0;
    // The cookies as content names them; they fill `cookies` when the controller is created.
    std::vector<Catalog::AssetRef<Engine::Texture2D>> cookieAssets;

    // The per-frame steps.
    void Cookie();
    void UntilFlicer();
    void Flickering();
    // One colour fade, frame by frame, toward colors[colorNumber].
    Engine::Routine ChangeBothColors();

    // Each draws its timer anew from its range.
    void CookieTimer();
    void TimeUntilFlicker();
    void FlickerFrequency();
    void FlickeringTimer();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace Tamsel
