// Demo of the avatar rig: the demo avatar dressed (body, face, top, skirt, a hat on the head,
// a tail on the hip) twice, once as modelled and once shaped from an exchange map (longer legs,
// a larger head, a wider chest, or the shape given with --shape), each seen from the front and
// from the side. After the frame loop it prints the shaped rig's skeleton summary and exported
// map as JSON and draws the four figures side by side into the avatar PNG.
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "avatar/rig/BodyShapeJson.h"
#include "avatar/rigdemo/DemoAvatar.h"
#include "host/DemoStep.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/image/Image.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderTexture.h"

namespace {

namespace Engine = Tamsel::Engine;
namespace Render = Tamsel::Render;
namespace RigDemo = Tamsel::RigDemo;

// Longer legs, a larger head, a wider chest.
constexpr const char* kDemoShape =
    R"({"10":[1.25,1.25,1.25],"11":[1.25,1.25,1.25],"0":[1.2,1.2,1.2],"2":[1.3,1.0,1.15]})";

// Far from the rest of the demo's scene, so that neither camera sees the other's figures. The
// camera looks back at the figures along -z, so the picture's left is at +x.
constexpr float kRowX = 100.0f;

// `across` metres from the picture's left figure.
RigDemo::DemoAvatar Place(const std::string& name, float across, float yaw, const Tamsel::BodyShapeMap* shape) {
    auto avatar = RigDemo::MakeAvatar(name);
    RigDemo::Dress(avatar);
    avatar.rig->ImportScaleData(shape);
    avatar.root->transform().SetPositionAndRotation({kRowX - across, 0.0f, 0.0f}, Engine::Euler(0, yaw, 0));
    return avatar;
}

void DrawAvatars(std::ostream& out, const std::string& shapeText, const std::string& path) {
    auto shape = Tamsel::BodyShapeFromJson(shapeText);
    if (!shape) {
        out << "avatar rig: the shape is refused: " << shape.error << "; the avatar is drawn unshaped\n";
        shape.value = {};
    }
    // Unshaped and shaped, from the front; then the same from the side.
    const std::vector<RigDemo::DemoAvatar> avatars = {
        Place("AvatarFront", 0.0f, 0, nullptr), Place("AvatarShapedFront", 1.65f, 0, &shape.value),
        Place("AvatarSide", 3.1f, -90, nullptr), Place("AvatarShapedSide", 3.85f, -90, &shape.value)};
    // One frame step of their own (no animation moves them) puts the shaped offsets in place.
    for (const auto& avatar : avatars) avatar.rig->LateUpdate();
    const auto& shaped = *avatars[1].rig;
    out << "avatar rig: summary " << RigDemo::Summary(shaped).dump() << "\n";
    out << "avatar rig: shape " << Tamsel::BodyShapeToJson(shaped.ExportScaleData()) << "\n";

    if (!Render::RenderDevice::Instance().Ready()) {
        out << "avatar rig: no render device; no picture written\n";
        return;
    }
    auto cameraObject = Engine::GameObject::Create("Avatar Camera");
    cameraObject->transform().SetPositionAndRotation({kRowX - 1.7f, 1.2f, 6.0f}, Engine::Euler(0, 180, 0));
    auto camera = cameraObject->AddComponent<Render::Camera>();
    camera->set_enabled(false);  // drawn here, once
    camera->orthographic = true;
    camera->orthographicSize = 1.45f;
    camera->clearFlags = Render::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.86f, 0.84f, 0.78f, 1.0f};
    camera->targetTexture = std::make_shared<Render::RenderTexture>(1280, 720);
    const int calls = camera->Render();
    const auto pixels = camera->targetTexture->ReadPixels();
    std::string png, error;
    if (pixels.empty() || !Tamsel::Image::EncodePng(pixels, png, error)) {
        out << "avatar rig: the picture could not be read: " << error << "\n";
        return;
    }
    std::ofstream file(path, std::ios::binary);
    file << png;
    out << "avatar rig: " << pixels.width << " x " << pixels.height << ", " << calls << " draw calls; "
        << (file ? "wrote " + path : "cannot write " + path) << "\n";
}

// The avatars are made after the frame loop, so that the rest of the demo runs and draws as it
// would without them.
void SetUp(Tamsel::Host::DemoContext& ctx) {
    std::ostream& out = ctx.out;
    const std::string shape = ctx.avatarShape.empty() ? kDemoShape : ctx.avatarShape;
    const std::string path = ctx.avatarPng;
    out << "avatar rig: drawn after the frame loop\n";
    ctx.atEnd.push_back([&out, shape, path] { DrawAvatars(out, shape, path); });
}

const Tamsel::Host::DemoStep kAvatar{"avatar rig", 77, SetUp};

}  // namespace
