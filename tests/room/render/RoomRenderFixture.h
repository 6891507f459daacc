// The render fixture with the demo content's shaders registered, the screen at a small size
// and every process-wide render setting put back after each case.
#pragma once

#include "platform/mesh/SortingLayer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/RenderState.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "tests/render/RenderFixture.h"

namespace Tamsel::Testing {

inline void RegisterDemoShaders() {
    std::string error;
    ASSERT_EQ(Render::RegisterShaderAssets(std::string(TAMSEL_DEMO_CONTENT) + "/Assets/Shaders", error), 3) << error;
    // Unlit drawn from both sides, for scenes seen in a mirror.
    auto twoSided = Render::Shader::Find("Unlit")->source();
    twoSided.name = "Test/TwoSided";
    twoSided.cull = Render::CullMode::Off;
    Render::Shader::Register(twoSided);
}

class RoomRenderFixture : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (IsSkipped()) return;
        RegisterDemoShaders();
        Render::Screen::SetResolution(64, 32);
    }
    void TearDown() override {
        Render::RenderSettings::Reset();
        Render::RenderPipeline::ClearFeatures();
        Render::LightmapSettings::lightmaps.clear();
        Render::LightmapSettings::lightmapsMode = Render::LightmapsMode::NonDirectional;
        Render::RenderTexture::set_active(nullptr);
        Render::SystemInfo::copyTextureSupport = Render::CopyTextureSupport::Basic;
        Render::QualitySettings::pixelLightCount = 4;
        Render::GL::invertCulling = false;
        Engine::SortingLayer::Reset();
    }
};

// A feature that throws while a camera draws: a render that fails halfway.
class ThrowingFeature : public Render::ScriptableRendererFeature {
public:
    void Create() override {}
    void AddRenderPasses(Render::ScriptableRenderer&, Render::RenderingData&) override {
        throw std::runtime_error("the render failed");
    }
};

}  // namespace Tamsel::Testing
