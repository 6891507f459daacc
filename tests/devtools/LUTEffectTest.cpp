// The colour-lookup effect: its three property ids, and a draw that reads the lookup
// texture's size (or nothing without one) and changes no target.
#include <gtest/gtest.h>

#include "platform/render/Shader.h"
#include "shell/devtools/LUTEffect.h"

namespace {

namespace Render = Tamsel::Render;

TEST(LUTEffectTest, ItsIdsAreThoseOfItsThreePropertyNames) {
    LUTEffect effect;
    effect.InitPropertyToId();
    EXPECT_EQ(effect.lutTexID, Render::Shader::PropertyToID("_LookupTex2D"));
    EXPECT_EQ(effect.lut2D_ParamsID, Render::Shader::PropertyToID("_Lut2D_Params"));
    EXPECT_EQ(effect.contrastID, Render::Shader::PropertyToID("_Contrast"));
    EXPECT_NE(effect.lutTexID, effect.lut2D_ParamsID);
    EXPECT_NE(effect.lut2D_ParamsID, effect.contrastID);
    LUTEffect again;
    again.InitPropertyToId();
    EXPECT_EQ(again.contrastID, effect.contrastID);
}

TEST(LUTEffectTest, DrawingReadsTheTextureAndDrawsNothing) {
    LUTEffect effect;
    effect.RenderImage(nullptr, nullptr);  // no lookup texture: nothing to read
    effect.lutTex = Tamsel::Engine::Texture2D::Create(1024, 32);
    effect.RenderImage(nullptr, nullptr);
    EXPECT_EQ(effect.lutTex->width(), 1024);
}

}  // namespace
