// The shaders every build has: "Lit" (directional lights and ambient over a textured colour),
// "Unlit" (the textured colour), "Unlit/Transparent" (the same, alpha-blended, queue 3000)
// and "Hidden/Error" (magenta, drawn in place of a shader that does not compile).
#pragma once

#include <vector>

#include "platform/render/Shader.h"

namespace Tamsel::Render {

inline constexpr const char* kErrorShaderName = "Hidden/Error";

std::vector<ShaderSource> BuiltinShaderSources();

}  // namespace Tamsel::Render
