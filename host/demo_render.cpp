// Demo of the render layer: a camera looking at the demo body (its left arm raised by the
// models step) on the textured floor, lit by a directional light. Every frame draws into the
// host-sized screen; after the frame loop the last frame is written as a PNG.
#include <fstream>
#include <ostream>
#include <string>

#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/image/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/Screen.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Render = Tamsel::Render;

const Tamsel::Host::DemoStep kRender{
    "render", 76, [](Tamsel::Host::DemoContext& ctx) {
        Render::Screen::SetResolution(720, 1280);
        auto cameraObject = Engine::GameObject::Create("Main Camera");
        cameraObject->set_tag("MainCamera");
        // In front of the figure (it faces +z), looking back at it and a little down.
        cameraObject->transform().SetPositionAndRotation({0.0f, 1.3f, 4.4f}, Engine::Euler(8, 180, 0));
        auto camera = cameraObject->AddComponent<Render::Camera>();
        camera->fieldOfView = 45;
        camera->clearFlags = Render::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.62f, 0.72f, 0.86f, 1.0f};
        auto sun = Engine::GameObject::Create("Sun");
        sun->transform().set_rotation(Engine::Euler(50, 150, 0));
        sun->AddComponent<Render::Light>()->intensity = 1.1f;
        Render::RenderSettings::ambientLight = {0.35f, 0.35f, 0.4f, 1.0f};

        std::ostream& out = ctx.out;
        const std::string path = ctx.renderPng;
        ctx.atEnd.push_back([&out, path] {
            auto& device = Render::RenderDevice::Instance();
            if (!device.Ready()) {
                out << "render: no render device; no frame written\n";
                return;
            }
            const auto pixels = Render::Screen::target()->ReadPixels();
            std::string png, error;
            if (pixels.empty() || !Tamsel::Image::EncodePng(pixels, png, error)) {
                out << "render: the frame could not be read: " << error << "\n";
                return;
            }
            std::ofstream file(path, std::ios::binary);
            file << png;
            out << "render: " << device.renderer() << ", " << device.version() << "; " << pixels.width << " x "
                << pixels.height << ", " << Render::RenderLoop::lastDrawCalls() << " draw calls in the last frame; "
                << (file ? "wrote " + path : "cannot write " + path) << "\n";
        });
    }};

}  // namespace
