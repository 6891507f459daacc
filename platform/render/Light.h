// Directional lights and the scene's ambient light. A light shines along its object's
// forward axis while it is enabled and its object is active.
//
// Scenes carry it as "Light" with the fields "color" ([r, g, b, a]), "intensity" and "cookie"
// (the address of a texture, loaded when the light is created).
#pragma once

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/catalog/AssetRef.h"
#include "platform/engine/Component.h"
#include "platform/mesh/Texture.h"
#include "platform/mesh/Texture2D.h"

namespace Tamsel::Render {

enum class LightType { Directional };

// How a light was baked (the engine's numbers): a fully baked light no longer shines in real
// time, its light is in the lightmaps.
enum class LightmapBakeType { Mixed = 1, Baked = 2, Realtime = 4 };
enum class MixedLightingMode { IndirectOnly = 0, Shadowmask = 2, Subtractive = 1 };
struct LightBakingOutput {
    int probeOcclusionLightIndex = -1;
    int occlusionMaskChannel = -1;
    LightmapBakeType lightmapBakeType = LightmapBakeType::Realtime;
    MixedLightingMode mixedLightingMode = MixedLightingMode::IndirectOnly;
    bool isBaked = false;
};

class Light : public Engine::Component {
public:
    ~Light() override;
    LightType type = LightType::Directional;
    glm::vec4 color{1, 1, 1, 1};  // authored (sRGB) colour
    float intensity = 1;
    // The texture that masks the light's beam (stage gobos); none: an even beam. The forward
    // renderer draws directional lights without it.
    std::shared_ptr<Engine::Texture> cookie;
    // The cookie as content names it; it fills `cookie` when the light is created.
    Catalog::AssetRef<Engine::Texture2D> cookieAsset;
    LightBakingOutput bakingOutput;

    // The lights that shine now, in the order they were enabled.
    static std::vector<std::shared_ptr<Light>> ActiveLights();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

// The engine's fog modes; fog fades a surface toward the fog colour with its view depth z:
// linear (end - z) / (end - start), exponential exp(-density z), exponential squared
// exp(-(density z)^2), each clamped to 0..1 as the share of the surface's own colour.
enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

// Scene-wide render settings.
struct RenderSettings {
    static glm::vec4 ambientLight;  // authored (sRGB) colour; (0.2, 0.2, 0.2, 1) to begin with
    static bool fog;                // off to begin with
    static glm::vec4 fogColor;      // authored (sRGB); (0.5, 0.5, 0.5, 1)
    static FogMode fogMode;         // exponential squared
    static float fogStartDistance;  // 0
    static float fogEndDistance;    // 300
    static float fogDensity;        // 0.01
    // Puts every setting back to how a new scene starts.
    static void Reset();
};

}  // namespace Tamsel::Render
