// A small skinned model built in glTF's own terms for the loader and skinning tests: an arm
// of two bones ("Upper" at the origin, "Lower" 1 up), a column of ten vertices from y = 0 to
// y = 2 at x = +-0.1 (the rows below 1 on Upper, the row at 1 half and half, the rows above
// on Lower), a morph target "Bulge" that moves the top row 1 along z, a textured material and
// a clip "Raise" that turns Lower a quarter turn about glTF's z in one second.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/image/Image.h"
#include "platform/model/GlbWriter.h"

namespace Tamsel::Testing {

struct ArmOptions {
    float positionOverride = 0;  // written into vertex 0's x when not 0 (NaN to poison it)
    uint32_t lowerJoint = 1;     // the joint index the upper rows name
    bool eightInfluences = false;
    std::function<void(nlohmann::json&)> edit = nullptr;  // changes to the document before writing
};

inline std::string PngOf(int width, int height) {
    Image::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = 200;
        image.rgba[i + 1] = 100;
        image.rgba[i + 2] = static_cast<uint8_t>(i / 4);
        image.rgba[i + 3] = 255;
    }
    std::string png, error;
    Image::EncodePng(image, png, error);
    return png;
}

inline std::string ArmGlb(const ArmOptions& options = {}) {
    Model::GlbWriter glb;
    std::vector<float> positions, uv;
    std::vector<uint32_t> joints, joints1;
    std::vector<float> weights, weights1, bulge;
    const float rows[] = {0.0f, 0.5f, 1.0f, 1.5f, 2.0f};
    for (int r = 0; r < 5; ++r) {
        for (float x : {0.1f, -0.1f}) {
            positions.insert(positions.end(), {x, rows[r], 0.0f});
            uv.insert(uv.end(), {x > 0 ? 1.0f : 0.0f, rows[r] / 2});
            bulge.insert(bulge.end(), {0.0f, 0.0f, r == 4 ? 1.0f : 0.0f});
            if (r < 2) {
                joints.insert(joints.end(), {0, 0, 0, 0});
                weights.insert(weights.end(), {1, 0, 0, 0});
            } else if (r == 2) {
                joints.insert(joints.end(), {0, options.lowerJoint, 0, 0});
                weights.insert(weights.end(), {0.5f, 0.5f, 0, 0});
            } else {
                joints.insert(joints.end(), {options.lowerJoint, 0, 0, 0});
                weights.insert(weights.end(), {1, 0, 0, 0});
            }
            // A second set: four small influences on Upper for the eight-influence case.
            joints1.insert(joints1.end(), {0, 0, 0, 0});
            weights1.insert(weights1.end(), {0.01f, 0.02f, 0.0f, 0.0f});
        }
    }
    if (options.positionOverride != 0) positions[0] = options.positionOverride;
    std::vector<uint32_t> indices;
    for (uint32_t r = 0; r < 4; ++r) {
        const uint32_t a = r * 2, b = a + 1, c = a + 2, d = a + 3;
        indices.insert(indices.end(), {a, c, b, b, c, d});  // counter-clockwise seen from +z
    }
    nlohmann::json attributes = {{"POSITION", glb.AddAccessor(positions, "VEC3", true)},
                                 {"TEXCOORD_0", glb.AddAccessor(uv, "VEC2")},
                                 {"JOINTS_0", glb.AddAccessor(joints, "VEC4", 5123)},
                                 {"WEIGHTS_0", glb.AddAccessor(weights, "VEC4")}};
    if (options.eightInfluences) {
        attributes["JOINTS_1"] = glb.AddAccessor(joints1, "VEC4", 5123);
        attributes["WEIGHTS_1"] = glb.AddAccessor(weights1, "VEC4");
    }
    const int indexAccessor = glb.AddAccessor(indices, "SCALAR", 5123);
    const int bulgeAccessor = glb.AddAccessor(bulge, "VEC3");
    // Inverse bind matrices, column-major: Upper identity, Lower translated by (0, -1, 0).
    std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    const int ibmAccessor = glb.AddAccessor(ibm, "MAT4");
    const int image = glb.AddImage(PngOf(4, 2), "image/png", "skin");
    const float s = std::sqrt(0.5f);
    const int times = glb.AddAccessor(std::vector<float>{0.0f, 1.0f}, "SCALAR", true);
    const int turns = glb.AddAccessor(std::vector<float>{0, 0, 0, 1, 0, 0, s, s}, "VEC4");
    const int moves = glb.AddAccessor(std::vector<float>{0, 1, 0, 1, 1, 0}, "VEC3");

    auto& doc = glb.document();
    doc["scene"] = 0;
    doc["scenes"] = {{{"nodes", {0, 3}}}};
    doc["nodes"] = {{{"name", "Armature"}, {"children", {1}}, {"translation", {2, 0, 0}}},
                    {{"name", "Upper"}, {"children", {2}}},
                    {{"name", "Lower"}, {"translation", {0, 1, 0}}},
                    {{"name", "ArmMesh"}, {"mesh", 0}, {"skin", 0}}};
    doc["skins"] = {{{"joints", {1, 2}}, {"inverseBindMatrices", ibmAccessor}, {"skeleton", 1}}};
    doc["meshes"] = {{{"name", "Arm"},
                      {"primitives",
                       {{{"attributes", attributes},
                         {"indices", indexAccessor},
                         {"material", 0},
                         {"targets", {{{"POSITION", bulgeAccessor}}}}}}},
                      {"weights", {0.25}},
                      {"extras", {{"targetNames", {"Bulge"}}}}}};
    doc["materials"] = {
        {{"name", "Skin"},
         {"pbrMetallicRoughness", {{"baseColorFactor", {1.0, 0.5, 0.25, 1.0}}, {"baseColorTexture", {{"index", 0}}}}}}};
    doc["textures"] = {{{"source", image}}};
    doc["animations"] = {
        {{"name", "Raise"},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}},
           {{"sampler", 1}, {"target", {{"node", 2}, {"path", "translation"}}}}}},
         {"samplers", {{{"input", times}, {"output", turns}}, {{"input", times}, {"output", moves}}}}}};
    if (options.edit) options.edit(doc);
    return glb.Finish();
}

}  // namespace Tamsel::Testing
