// The part of a draw the forward renderer shares with full-screen draws: the shader's render
// state and the material's properties (material, then global, then shader default).
#pragma once

#include "platform/mesh/Material.h"
#include "platform/render/Shader.h"

namespace Tamsel::Render {

struct ProgramInfo;

void ApplyRenderState(const ShaderSource& shader);
void BindProperties(ProgramInfo& info, const Engine::Material& material, const ShaderSource& shader);

}  // namespace Tamsel::Render
