// tamsel-tool render: pictures of the room's render helpers for a person to look at, drawn on
// the real renderer and captured through CaptureScreenHelper.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Renderer.h"
#include "platform/mesh/SortingLayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "platform/render/TextLabel.h"
#include "room/render/CaptureScreenHelper.h"
#include "room/render/FogSetter.h"
#include "room/render/MirrorReflection.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

using namespace Tamsel;

// Draws five small scenes and writes each as a PNG. Samples checks the arguments, folder, render
// device and shaders, sets the screen size and ambient light that the scenes share, then runs Fog
// three times, Mirror and Sorted, stopping at the first that fails. Each scene function creates
// its own engine, then a camera and objects, steps once, and hands the camera to WritePng, which
// captures the whole screen. The shared settings must therefore be in place before the first
// scene.
constexpr const char* kUsage =
    "render samples DIR [--content DEMO_DIR]   write fog-*.png, mirror.png and sorted.png: fogged quads, a mirror "
    "floor and sorted transparent quads (shaders from DEMO_DIR/Assets/Shaders)";

int Usage() {
    std::cerr << "usage: tamsel-tool " << kUsage << "\n";
    return 2;
}

int Fail(const std::string& what) {
    std::cerr << "tamsel-tool render: " << what << "\n";
    return 1;
}

// A quad centred on its origin. w and h are half extents, so Panel(3, 3, true) is 6 by 6. The
// upright form faces -z, towards a camera that looks along +z; the floor form lies flat and faces
// up.
std::shared_ptr<Engine::Mesh> Panel(float w, float h, bool floor = false) {
    auto mesh = std::make_shared<Engine::Mesh>("panel");
    if (floor) {
        mesh->set_vertices({{-w, 0, -h}, {-w, 0, h}, {w, 0, h}, {w, 0, -h}});
        mesh->set_normals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
    } else {
        mesh->set_vertices({{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}});
        mesh->set_normals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    }
    mesh->set_uv({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // Both triangles share the diagonal from corner 0 to corner 2. In either layout the cross
    // product of a triangle's first two edges points along the normals set above, so a change to
    // the corner order would turn the quad's front away from them.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3}, 0);
    return mesh;
}

// Builds a new material for each object, so a colour set here does not tint another panel even
// when the shader is the same.
std::shared_ptr<Engine::GameObject> Object(const std::shared_ptr<Engine::Mesh>& mesh, const char* shader,
                                           glm::vec4 color, glm::vec3 position) {
    auto go = Engine::GameObject::Create("Panel");
    go->transform().set_position(position);
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    auto material = std::make_shared<Engine::Material>("m", shader);
    material->set_color(color);
    go->AddComponent<Engine::MeshRenderer>()->set_sharedMaterial(material);
    return go;
}

std::shared_ptr<Render::Camera> MainCamera(glm::vec3 position, glm::vec3 lookAt, glm::vec4 background) {
    auto go = Engine::GameObject::Create("Main Camera");
    go->set_tag("MainCamera");
    go->transform().set_position(position);
    // lookAt is a point, not a direction, and must differ from position. Mirror's camera at (0, 2,
    // -5) looking at (0, 0.5, 0) gets the direction (0, -1.5, 5), slightly downwards.
    go->transform().set_rotation(Engine::LookRotation(lookAt - position));
    auto camera = go->AddComponent<Render::Camera>();
    camera->clearFlags = Render::CameraClearFlags::SolidColor;
    camera->backgroundColor = background;
    camera->allowHDR = false;
    return camera;
}

bool WritePng(const std::shared_ptr<Render::Camera>& camera, const std::filesystem::path& path) {
    // The capture area follows the current screen size, 480 by 320 as Samples sets it.
    const Render::Rect all{0, 0, static_cast<float>(Render::Screen::width()),
                           static_cast<float>(Render::Screen::height())};
    const auto bytes = CaptureScreenHelper::EncodeTexture2Bytes(CaptureScreenHelper::CaptureScreen(camera, all), true);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An empty capture counts as a failure although the file has been created by then.
    if (bytes.empty() || !out) return false;
    std::cout << path.string() << "\n";
    return true;
}

// Five white panels from 4 to 40 ahead in grey fog of one mode.
bool Fog(const std::filesystem::path& dir, Render::FogMode mode, const char* name) {
    // Declared before the other locals, so the engine is destroyed after the pointers to its
    // objects.
    Engine::Engine engine;
    auto camera = MainCamera({0, 0, 0}, {0, 0, 1}, {0.6f, 0.6f, 0.6f, 1});
    auto fog = Engine::GameObject::Create("Fog")->AddComponent<FogSetter>();
    // The same grey as the camera's background, so that a fully fogged panel melts into it.
    fog->fogColor = {0.6f, 0.6f, 0.6f, 1};
    fog->fogMode = mode;
    // Distances and density are both set because one set-up serves the three modes. By the usual
    // formulas a panel at 4 keeps about 95% of its colour in linear fog and 79% in exponential
    // fog; at 40 it keeps nothing and about 9%.
    fog->startDis = 2;
    fog->endDis = 40;
    fog->densityForExpMode = 0.06f;
    for (int i = 0; i < 5; ++i) {
        // Depths 4, 13, 22, 31 and 40. Size and sideways offset grow in step with z: the half
        // width is 0.35 at 4 and 3.5 at 40. All panels thus look equally large from the camera at
        // the origin, and the fog is what tells their distance.
        const float z = 4.0f + 9.0f * static_cast<float>(i);
        Object(Panel(0.35f * z / 4, 0.6f * z / 4), "Unlit", {1, 1, 1, 1},
               {(static_cast<float>(i) - 2) * 0.45f * z / 4, 0, z});
    }
    engine.Step(1.0f / 30.0f);
    const bool ok = WritePng(camera, dir / name);
    // The picture is already taken; the fog object is removed while the engine still exists.
    engine.DestroyImmediate(fog->gameObject());
    return ok;
}

// A mirror floor with a red and a green pane standing on it.
bool Mirror(const std::filesystem::path& dir) {
    Engine::Engine engine;
    auto camera = MainCamera({0, 2, -5}, {0, 0.5f, 0}, {0.1f, 0.1f, 0.2f, 1});
    auto floor = Object(Panel(3, 3, true), "Room/MirrorSurface", {0.8f, 0.8f, 0.9f, 1}, {0, 0, 0});
    floor->set_layer(4);
    auto mirror = floor->AddComponent<MirrorReflection>();
    // Every layer except the floor's own, 4, so that the mirror does not draw itself into its
    // reflection. This bit and the layer set on the floor must change together.
    mirror->m_ReflectLayers = ~(1 << 4);
    mirror->m_TextureSize = 512;
    // Each pane's centre is as high as its half height, 0.8 here and 0.5 for the next, so its
    // lower edge rests on the floor at y = 0.
    Object(Panel(0.6f, 0.8f), "Unlit", {0.9f, 0.1f, 0.1f, 1}, {-1, 0.8f, 0.5f});
    Object(Panel(0.5f, 0.5f), "Unlit", {0.1f, 0.8f, 0.2f, 1}, {1, 0.5f, -0.5f});
    engine.Step(1.0f / 30.0f);
    return WritePng(camera, dir / "mirror.png");
}

// Three half-transparent panes in three sorting layers, drawn by layer rather than depth,
// and a label ordered over them.
bool Sorted(const std::filesystem::path& dir) {
    Engine::Engine engine;
    // The layer list is static and outlives the engine, so it is cleared before this scene adds
    // its names and again once the picture is taken.
    Engine::SortingLayer::Reset();
    Engine::SortingLayer::Add("Middle");
    Engine::SortingLayer::Add("Front");
    auto camera = MainCamera({0, 0, -5}, {0, 0, 0}, {0.95f, 0.95f, 0.95f, 1});
    const char* layers[] = {"Front", "Middle", "Default"};
    const glm::vec4 colors[] = {{1, 0, 0, 0.6f}, {0, 0.7f, 0, 0.6f}, {0, 0, 1, 0.6f}};
    // The panes sit at (-0.6, 0.3, 1), (0, 0, 0) and (0.6, -0.3, -1), shifted by less than their
    // size of 1.6 so that they overlap. With the camera at z = -5, sorting by depth would put the
    // blue one on top; sorting by layer puts the red one there.
    for (int i = 0; i < 3; ++i) {
        // The front layer's pane is the farthest, the default layer's the nearest.
        auto go = Object(
            Panel(0.8f, 0.8f), "Unlit/Transparent", colors[i],
            {-0.6f + 0.6f * static_cast<float>(i), 0.3f - 0.3f * static_cast<float>(i), 1.0f - static_cast<float>(i)});
        go->GetComponent<Engine::MeshRenderer>()->set_sortingLayerName(layers[i]);
    }
    auto label = Engine::GameObject::Create("Label")->AddComponent<Render::TextMeshPro>();
    // Farther away than all three panes, so the label can come out on top by its layer and order
    // alone.
    label->gameObject()->transform().set_position({0, -1.1f, 2});
    label->text = "sorted\nlabel";
    label->fontSize = 4;
    label->lineSpacing = 40;
    label->color = {0.1f, 0.1f, 0.1f, 0.9f};
    label->sortingLayerID = Engine::SortingLayer::NameToID("Front");
    label->sortingOrder = 1;
    engine.Step(1.0f / 30.0f);
    const bool ok = WritePng(camera, dir / "sorted.png");
    Engine::SortingLayer::Reset();
    return ok;
}

int Samples(const std::vector<std::string>& args) {
    // args[0] is the word "samples" itself, so two entries mean a folder alone and four add
    // --content with its value.
    if (args.size() != 2 && args.size() != 4) return Usage();
    std::string content = TAMSEL_DEMO_CONTENT;
    if (args.size() == 4) {
        if (args[2] != "--content") return Usage();
        content = args[3];
    }
    const std::filesystem::path dir = args[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot make " + dir.string() + ": " + ec.message());
    if (!Render::RenderDevice::Instance().Ready()) return Fail("no render device here");
    std::string error;
    // A result below one means that no shader was registered; the reason is appended when there is
    // one.
    if (Render::RegisterShaderAssets(content + "/Assets/Shaders", error) < 1) {
        return Fail("no shaders in " + content + "/Assets/Shaders" + (error.empty() ? "" : ": " + error));
    }
    Render::Screen::SetResolution(480, 320);
    Render::RenderSettings::ambientLight = {1, 1, 1, 1};
    // The && chain skips the remaining pictures after a failure, while those already written stay
    // in the folder.
    const bool ok = Fog(dir, Render::FogMode::Linear, "fog-linear.png") &&
                    Fog(dir, Render::FogMode::Exponential, "fog-exp.png") &&
                    Fog(dir, Render::FogMode::ExponentialSquared, "fog-exp2.png") && Mirror(dir) && Sorted(dir);
    return ok ? 0 : Fail("a picture could not be written into " + dir.string());
}

int RunRender(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "samples") return Samples(args);
    return Usage();
}

const tamsel::tool::ToolCommand kRender{"render", kUsage, RunRender};

}  // namespace
