/*
 * Looks up three shader property ids and, when drawn, only measures the lookup texture.
 */
#include "shell/devtools/LUTEffect.h"

#include "platform/render/Shader.h"

// Until this has run, all three ids stay 0.
void LUTEffect::InitPropertyToId() {
    lutTexID = Tamsel::Render::Shader::PropertyToID("_LookupTex2D");
    lut2D_ParamsID = Tamsel::Render::Shader::PropertyToID("_Lut2D_Params");
    contrastID = Tamsel::Render::Shader::PropertyToID("_Contrast");
}

void LUTEffect::RenderImage(const std::shared_ptr<Tamsel::Render::RenderTexture>&,
                            const std::shared_ptr<Tamsel::Render::RenderTexture>&) {
    // Without this check, a missing texture would be dereferenced below.
    if (!lutTex) return;
    [[maybe_unused]] const int width = lutTex->width();
    [[maybe_unused]] const int height = lutTex->height();
}
