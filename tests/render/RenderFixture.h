// A small world to draw: quads, a camera looking along +z at the origin, pixels to compare.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SkinnedMeshRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace Tamsel::Testing {

// Encodes a linear value with the sRGB curve and rounds to the nearest byte: 0.5 becomes about
// 0.735, then 188. Clamping comes after the curve; negative input takes the straight branch, so
// pow never sees it.
inline uint8_t ToSrgbByte(float linear) {
    const float c = linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1.0f / 2.4f) - 0.055f;
    return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}
inline float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Plain ints, so that differences can go below zero and a negative channel can stand for "not
// checked".
struct Rgba {
    int r, g, b, a;
};

// Compares channel by channel and skips those whose expected value is negative. The tolerance is
// inclusive: with the default of 2, 253 passes for an expected 255 and 252 fails.
inline ::testing::AssertionResult PixelNear(const Image::Image& image, int x, int y, Rgba expected, int tolerance = 2) {
    const uint8_t* p = image.PixelAt(x, y);
    const int got[4] = {p[0], p[1], p[2], p[3]};
    const int want[4] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i) {
        if (want[i] >= 0 && std::abs(got[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1]
                                                 << ", " << got[2] << ", " << got[3] << "), expected (" << want[0]
                                                 << ", " << want[1] << ", " << want[2] << ", " << want[3] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// A quad of half-size `half` in the xy plane at the origin, facing -z (toward the camera).
inline std::shared_ptr<Engine::Mesh> QuadMesh(float half = 1.0f) {
    auto mesh = std::make_shared<Engine::Mesh>("quad");
    mesh->set_vertices({{-half, -half, 0}, {-half, half, 0}, {half, half, 0}, {half, -half, 0}});
    mesh->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);  // clockwise as the camera sees it
    return mesh;
}

// Each call builds a new material, so a test can change the queue or colour of one quad without
// touching another.
inline std::shared_ptr<Engine::Material> MaterialOf(const char* shader, glm::vec4 color) {
    auto material = std::make_shared<Engine::Material>("m", shader);
    material->set_color(color);
    return material;
}

class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves target and camera null. The test body does not run, but TearDown
        // still does, so a derived TearDown must not use them.
        if (!Render::RenderDevice::Instance().Ready()) GTEST_SKIP() << "no render device here";
        // With black ambient light a Lit surface shows only the light that the test itself adds.
        Render::RenderSettings::ambientLight = {0, 0, 0, 1};
        target = std::make_shared<Render::RenderTexture>(32, 32, 24);
        auto go = Engine::GameObject::Create("Camera");
        // Puts the plane z = 0 at a view depth of 5, which the fog test relies on.
        go->transform().set_position({0, 0, -5});
        camera = go->AddComponent<Render::Camera>();
        camera->orthographic = true;
        // Half the view's height is 1 and the target is square, so x and y both run from -1 to 1
        // at 16 pixels per unit. A quad of half-size 1 at the origin fills the image exactly.
        camera->orthographicSize = 1;
        camera->clearFlags = Render::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
        camera->targetTexture = target;
    }

    std::shared_ptr<Engine::GameObject> Quad(const std::shared_ptr<Engine::Material>& material, glm::vec3 position,
                                             float half = 1.0f) {
        auto go = Engine::GameObject::Create("Quad");
        go->transform().set_position(position);
        go->AddComponent<Engine::MeshFilter>()->sharedMesh = QuadMesh(half);
        go->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
        return go;
    }

    // Renders afresh on each call, so settings changed between two calls show in the second image
    // without stepping the engine.
    Image::Image Draw() {
        camera->Render();
        return target->ReadPixels();
    }

    // Declared first, so it exists before SetUp creates objects and is destroyed after the target
    // and camera pointers are released.
    Engine::Engine engine;
    std::shared_ptr<Render::RenderTexture> target;
    std::shared_ptr<Render::Camera> camera;
};

}  // namespace Tamsel::Testing
