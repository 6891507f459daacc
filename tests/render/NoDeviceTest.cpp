// Without a render device (the setting TAMSEL_RENDER=none): one console line, nothing draws,
// and the rest of the engine goes on.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/ConsoleLines.h"

namespace Tamsel::Testing {
namespace {

// Before anything asks for the device.
const bool kNoDevice = setenv("TAMSEL_RENDER", "none", 1) == 0;

// The camera and quad form a scene that would normally draw, so the zero draw calls come from the
// missing device and not from an empty world.
TEST(NoRenderDevice, OneLineThenNothingDrawsAndTheFramesGoOn) {
    ASSERT_TRUE(kNoDevice);
    ConsoleLines console;
    Engine::Engine engine;
    auto go = Engine::GameObject::Create("Camera");
    auto camera = go->AddComponent<Render::Camera>();
    auto quad = Engine::GameObject::Create("Quad");
    quad->AddComponent<Engine::MeshFilter>()->sharedMesh = QuadMesh();
    quad->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(MaterialOf("Lit", {1, 1, 1, 1}));
    // Three frames are stepped so that a message repeated per frame would show up in the console
    // count below, and frameCount proves that time advanced without any drawing.
    engine.StepFrames(3, 1.0f / 30);
    EXPECT_EQ(Render::RenderLoop::lastDrawCalls(), 0);
    EXPECT_EQ(camera->Render(), 0);
    Render::RenderTexture target(8, 8);
    EXPECT_FALSE(target.Create());
    EXPECT_TRUE(target.ReadPixels().empty());
    Render::Shader::WarmupAllShaders();
    EXPECT_FALSE(Render::RenderDevice::Instance().Ready());
    EXPECT_EQ(engine.time().frameCount, 3);
    // The frames, the direct camera render, the failed target creation and the shader warm-up all
    // share this single line; none of them adds its own.
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_THAT(console.lines[0], ::testing::HasSubstr("error: Render: no render device (TAMSEL_RENDER=none)"));
}

}  // namespace
}  // namespace Tamsel::Testing
