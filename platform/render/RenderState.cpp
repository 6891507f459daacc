/*
 * Defines the renderer's process-wide switches and lightmap settings with their starting values.
 */
#include "platform/render/RenderState.h"

namespace Tamsel::Render {

bool GL::invertCulling = false;
int QualitySettings::pixelLightCount = 4;
std::vector<LightmapData> LightmapSettings::lightmaps;
LightmapsMode LightmapSettings::lightmapsMode = LightmapsMode::NonDirectional;

Skybox::~Skybox() = default;

}  // namespace Tamsel::Render
