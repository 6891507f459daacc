// tamsel-tool model: what the module reads from a glTF binary, as JSON on standard output;
// and the demo models.
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/mesh/AnimationClip.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Mesh.h"
#include "platform/mesh/Texture2D.h"
#include "platform/model/DemoModels.h"
#include "platform/model/ModelAsset.h"
#include "tools/tamsel-tool/ToolCommand.h"
#include "tools/tamsel-tool/ToolInput.h"

namespace {

using nlohmann::ordered_json;
namespace Model = Tamsel::Model;

// Loads a glTF binary and prints it as one JSON object, or writes the generated demo models into a
// folder. RunModel picks the action by its first argument. For inspecting, the bytes go from
// ReadInput through LoadGlb to Describe, which walks the node tree with NodePaths and then adds
// one array per kind of content, keeping its keys in the order they are set. Describe works on a
// loaded model alone, so a read or load failure returns before any JSON is printed.
constexpr const char* kModelUsage =
    "model inspect FILE|-   the skeleton, meshes, blend shapes, materials and clips of a .glb (- from stdin) as JSON\n"
    "  model demo OUT         write the demo models (Body.glb, Face.glb, Floor.glb, RoleAnims.glb and the garments,\n"
    "                         props and pet: Top, Skirt, Hat, Tail, Pet, PetAcce) into the folder OUT";

// The name given to the loaded model: the file name without its folder and last extension, so
// "out/Body.glb" gives "Body" and "a.b.glb" gives "a.b".
std::string NameOf(const std::string& path) {
    if (path == "-") return "stdin";
    return std::filesystem::path(path).stem().string();
}

// A float as the shortest decimal that reads back as the same float.
double Num(float value) {
    // A float's shortest form needs at most 15 characters (sign, nine digits, point, exponent), so
    // 32 leave room and the error code of to_chars needs no test.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // to_chars writes no terminating zero, hence the string built from the range. Widening 0.1f
    // directly would print 0.10000000149011612; going through the text "0.1" gives the double that
    // prints as 0.1.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

// Every node by its path from the model's root, parents before children.
void NodePaths(const Model::ModelAsset& model, int index, const std::string& above, ordered_json& paths,
               ordered_json& drawn) {
    const auto& node = model.nodes()[static_cast<size_t>(index)];
    // A root comes with an empty prefix and so gets no leading slash: "Root", then "Root/Hip" for
    // its child.
    const std::string path = above.empty() ? node.name : above + "/" + node.name;
    paths.push_back(path);
    // A negative index means that the node has no mesh; it is then listed in paths but not in
    // drawn.
    if (node.mesh >= 0) {
        ordered_json entry = {{"node", path}, {"mesh", model.meshes()[static_cast<size_t>(node.mesh)].mesh->name()}};
        // The key is left out for an unskinned mesh, since 0 is a valid skin index.
        if (node.skin >= 0) entry["skin"] = node.skin;
        drawn.push_back(entry);
    }
    for (int child : node.children) NodePaths(model, child, path, paths, drawn);
}

ordered_json Describe(const Model::ModelAsset& model) {
    ordered_json out = {{"name", model.name()}};
    // Made as arrays up front, so that a model without nodes prints [] rather than null.
    ordered_json paths = ordered_json::array(), drawn = ordered_json::array();
    for (int root : model.roots()) NodePaths(model, root, "", paths, drawn);
    out["nodes"] = paths;
    out["drawn"] = drawn;
    out["skins"] = ordered_json::array();
    for (const auto& skin : model.skins()) {
        ordered_json bones = ordered_json::array();
        // Joints are indices into the model's nodes. The names keep the joint order, so a bone's
        // place in this list is its joint number.
        for (int joint : skin.joints) bones.push_back(model.nodes()[static_cast<size_t>(joint)].name);
        out["skins"].push_back(
            {{"name", skin.name},
             {"root", skin.skeleton >= 0 ? model.nodes()[static_cast<size_t>(skin.skeleton)].name : ""},
             {"bones", bones}});
    }
    out["meshes"] = ordered_json::array();
    for (const auto& m : model.meshes()) {
        const auto& mesh = *m.mesh;
        ordered_json submeshes = ordered_json::array();
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            // Submesh s takes material slot s. With three submeshes and two slots, s = 2 gets -1
            // and so an empty material name instead of a read past the end.
            const int material = s < static_cast<int>(m.materials.size()) ? m.materials[static_cast<size_t>(s)] : -1;
            // GetTriangles returns a flat index list, three to a triangle: 36 indices count as 12
            // triangles.
            submeshes.push_back(
                {{"triangles", mesh.GetTriangles(s).size() / 3},
                 {"material", material >= 0 ? model.materials()[static_cast<size_t>(material)]->name() : ""}});
        }
        ordered_json shapes = ordered_json::array();
        for (int b = 0; b < mesh.blendShapeCount(); ++b) shapes.push_back(mesh.GetBlendShapeName(b));
        const auto& bounds = mesh.bounds();
        out["meshes"].push_back({{"name", mesh.name()},
                                 {"vertices", mesh.vertexCount()},
                                 {"submeshes", submeshes},
                                 {"bindposes", mesh.bindposes().size()},
                                 {"blendShapes", shapes},
                                 {"boundsMin", {Num(bounds.min().x), Num(bounds.min().y), Num(bounds.min().z)}},
                                 {"boundsMax", {Num(bounds.max().x), Num(bounds.max().y), Num(bounds.max().z)}}});
    }
    out["materials"] = ordered_json::array();
    for (const auto& material : model.materials()) {
        const auto c = material->color();
        ordered_json entry = {{"name", material->name()}, {"color", {Num(c.r), Num(c.g), Num(c.b), Num(c.a)}}};
        if (auto texture = material->mainTexture()) entry["texture"] = texture->name();
        out["materials"].push_back(entry);
    }
    out["textures"] = ordered_json::array();
    for (const auto& texture : model.textures()) {
        out["textures"].push_back(
            {{"name", texture->name()}, {"width", texture->width()}, {"height", texture->height()}});
    }
    out["animations"] = ordered_json::array();
    for (const auto& clip : model.clips()) {
        out["animations"].push_back(
            {{"name", clip->name()}, {"length", Num(clip->length())}, {"channels", clip->channels.size()}});
    }
    return out;
}

int RunModel(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "inspect") {
        std::string bytes;
        if (!tamsel::tool::ReadInput(args[1], bytes)) return tamsel::tool::ToolError("model", "cannot read " + args[1]);
        std::string error;
        auto model = Model::ModelAsset::LoadGlb(NameOf(args[1]), bytes, error);
        if (!model) return tamsel::tool::ToolError("model", error);
        std::cout << Describe(*model).dump(2) << "\n";
        return 0;
    }
    if (args.size() == 2 && args[0] == "demo") {
        // The error code keeps create_directories from throwing; a folder that could not be made
        // shows up below, when the first file fails to open.
        std::error_code ec;
        std::filesystem::create_directories(args[1], ec);
        auto files = Model::MakeDemoModels();
        for (auto& garment : Model::MakeDemoGarments()) files.push_back(std::move(garment));
        for (const auto& file : files) {
            const auto path = std::filesystem::path(args[1]) / file.fileName;
            std::ofstream out(path, std::ios::binary);
            // A stream that failed to open also fails here, and the flush brings out errors that
            // buffering would otherwise hide until the destructor. The first failure ends the run;
            // files already written stay.
            if (!(out << file.bytes) || !out.flush())
                return tamsel::tool::ToolError("model", "cannot write " + path.string());
            std::cout << "wrote " << path.string() << " (" << file.bytes.size() << " bytes)\n";
        }
        return 0;
    }
    std::cerr << "usage: tamsel-tool " << kModelUsage << "\n";
    return 2;
}

const tamsel::tool::ToolCommand kModel{"model", kModelUsage, RunModel};

}  // namespace
