// Process-wide switches of the renderer that a draw may change for a moment and put back.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Texture.h"

namespace Tamsel::Render {

struct GL {
    // Culls the other face: a reflected view turns the winding of every triangle around.
    static bool invertCulling;
};

struct QualitySettings {
    // How many lights shade a surface per pixel (at most 4 here); 0 switches them off.
    static int pixelLightCount;
};

// The sky a camera clearing to its skybox shows: the material's "_Color" fills the
// background (no sky geometry is drawn here).
class Skybox : public Engine::Component {
public:
    ~Skybox() override;
    std::shared_ptr<Engine::Material> material;
};

// Baked lighting: the scene's lightmaps, which renderers name by index.
struct LightmapData {
    std::shared_ptr<Engine::Texture> lightmapColor;
    std::shared_ptr<Engine::Texture> lightmapDir;
    std::shared_ptr<Engine::Texture> shadowMask;
};

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

struct LightmapSettings {
    static std::vector<LightmapData> lightmaps;
    static LightmapsMode lightmapsMode;
};

}  // namespace Tamsel::Render
