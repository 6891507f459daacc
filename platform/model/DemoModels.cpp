// The demo models, written in glTF's own right-handed terms: the figure faces +z with its
// left side at +x (the reader mirrors x, which puts the left side at -x in the engine's
// left-handed world, still facing +z).
#include "platform/model/DemoModels.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/image/Image.h"
#include "platform/model/DemoClips.h"
#include "platform/model/GlbWriter.h"

namespace Tamsel::Model {
namespace {

// parent is an index into the same list, or -1 for a top bone. A parent stands before its
// children; WorldPositions relies on that order.
struct Bone {
    std::string name;
    int parent;
    glm::vec3 offset;  // from the parent
};

// One side's bones ("_L" at +x); the right side mirrors them.
void AddSide(std::vector<Bone>& bones, const std::map<std::string, int>& at, const char* side, float sign) {
    // Searches the growing list, so that a bone added a moment ago can be the parent of the next.
    // A name found neither there nor in the map throws std::out_of_range.
    auto index = [&](const std::string& name) {
        for (size_t i = 0; i < bones.size(); ++i) {
            if (bones[i].name == name) return static_cast<int>(i);
        }
        return at.at(name);
    };
    const std::string s = side;
    auto add = [&](const std::string& name, const std::string& parent, glm::vec3 offset) {
        // Only x is mirrored: the clavicle's 0.05 becomes -0.05 on the right, while y and z stay.
        offset.x *= sign;
        // The suffix is added to the bone's own name only. Callers pass the parent's full name,
        // since a parent may also be a centre bone such as "Spine03".
        bones.push_back({name + s, index(parent), offset});
    };
    add("Bust01", "Spine03", {0.08f, 0.0f, 0.08f});
    add("Clavicle", "Spine03", {0.05f, 0.1f, 0.0f});
    // In model space the left arm runs level at y = 1.45, with the upper arm at x = 0.17, the
    // lower arm at 0.45 and the hand at 0.70.
    add("UpperArm", "Clavicle" + s, {0.12f, 0.0f, 0.0f});
    add("LowerArm", "UpperArm" + s, {0.28f, 0.0f, 0.0f});
    add("Hand", "LowerArm" + s, {0.25f, 0.0f, 0.0f});
    const struct {
        const char* finger;
        glm::vec3 base;
    } fingers[] = {{"Index", {0.08f, 0, 0.025f}},
                   {"Middle", {0.085f, 0, 0.008f}},
                   {"Pinky", {0.07f, 0, -0.025f}},
                   {"Ring", {0.08f, 0, -0.008f}},
                   {"Thumb", {0.03f, 0, 0.03f}}};
    for (const auto& f : fingers) {
        const std::string finger = f.finger;
        add(finger + "01", "Hand" + s, f.base);
        add(finger + "02", finger + "01" + s, {0.03f, 0, 0});
        add(finger + "03", finger + "02" + s, {0.025f, 0, 0});
    }
    // Down the leg the joints come to y = 0.95, 0.53, 0.10 and 0.03, the last one 0.12 in front of
    // the others.
    add("Thigh", "Hip", {0.1f, -0.05f, 0.0f});
    add("Calf", "Thigh" + s, {0.0f, -0.42f, 0.0f});
    add("Foot", "Calf" + s, {0.0f, -0.43f, 0.0f});
    add("Ball", "Foot" + s, {0.0f, -0.07f, 0.12f});
}

// Makes 55 bones: 7 in the centre, then 24 on the left (7 to 30) and 24 on the right (31 to 54). A
// bone's place in this list is also its node and joint number in the files, so reordering changes
// them all together.
std::vector<Bone> Skeleton() {
    std::vector<Bone> bones = {{"Root", -1, {0, 0, 0}},       {"Hip", 0, {0, 1.0f, 0}},
                               {"Spine01", 1, {0, 0.1f, 0}},  {"Spine02", 2, {0, 0.1f, 0}},
                               {"Spine03", 3, {0, 0.15f, 0}}, {"Neck01", 4, {0, 0.15f, 0}},
                               {"Head", 5, {0, 0.1f, 0}}};
    std::map<std::string, int> at;
    for (size_t i = 0; i < bones.size(); ++i) at[bones[i].name] = static_cast<int>(i);
    AddSide(bones, at, "_L", 1.0f);
    AddSide(bones, at, "_R", -1.0f);
    return bones;
}

std::vector<glm::vec3> WorldPositions(const std::vector<Bone>& bones) {
    std::vector<glm::vec3> world(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) {
        // Bones have no rotation at rest, so offsets simply add up, and one pass is enough because
        // the parent's sum is already there. "Head" comes to 1 + 0.1 + 0.1 + 0.15 + 0.15 + 0.1 =
        // 1.6.
        world[i] =
            bones[i].offset + (bones[i].parent >= 0 ? world[static_cast<size_t>(bones[i].parent)] : glm::vec3(0.0f));
    }
    return world;
}

int BoneIndex(const std::vector<Bone>& bones, const std::string& name) {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    // An unknown name falls back to bone 0, "Root", without any error, so a misspelt name puts
    // geometry on the root.
    return 0;
}

// Geometry being gathered for one skinned primitive.
struct Geometry {
    // Parallel arrays that must grow together: for each vertex 3 floats of position and normal, 2
    // of uv, and 4 joints with 4 weights. Vertex is the place that keeps them in step.
    std::vector<float> positions, normals, uv, weights;
    std::vector<uint32_t> joints, indices;

    uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, float u, float v, int joint) {
        positions.insert(positions.end(), {p.x, p.y, p.z});
        normals.insert(normals.end(), {n.x, n.y, n.z});
        uv.insert(uv.end(), {u, v});
        // glTF wants four joint slots a vertex; the whole weight is on the first, so every vertex
        // follows one bone rigidly.
        joints.insert(joints.end(), {static_cast<uint32_t>(joint), 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
        return static_cast<uint32_t>(positions.size() / 3 - 1);
    }
    // A box with outward faces wound counter-clockwise (glTF's front faces), on one bone.
    void Box(const glm::vec3& lo, const glm::vec3& hi, int joint) {
        // lo must not be above hi on any axis: a negative half size would put a face on the
        // opposite side from its normal.
        const glm::vec3 c = (lo + hi) * 0.5f, e = (hi - lo) * 0.5f;
        const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int a = 0; a < 3; ++a) {
            // Each face has its own four corners, because a shared corner could not carry three
            // different normals. A box therefore has 24 vertices and 36 indices.
            for (float sign : {1.0f, -1.0f}) {
                const glm::vec3 n = axes[a] * sign;
                // u x v = n: the next two axes in turn, u flipped for the negative face.
                const glm::vec3 u = axes[(a + 1) % 3] * e[(a + 1) % 3] * sign;
                const glm::vec3 v = axes[(a + 2) % 3] * e[(a + 2) % 3];
                const glm::vec3 f = c + n * e[a];
                const uint32_t i0 = Vertex(f - u - v, n, 0, 1, joint);
                const uint32_t i1 = Vertex(f + u - v, n, 1, 1, joint);
                const uint32_t i2 = Vertex(f + u + v, n, 1, 0, joint);
                const uint32_t i3 = Vertex(f - u + v, n, 0, 0, joint);
                // For the +x face u is along y and v along z. Going i0, i1, i2 moves along u and
                // then along v, and y x z = x, so the triangle winds counter-clockwise seen from
                // outside.
                indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
            }
        }
    }
};

// glTF links nodes from parent to child while the bones name their parents, so each bone's
// children are found by a scan of the list. Children keep list order.
nlohmann::json SkeletonNodes(const std::vector<Bone>& bones) {
    nlohmann::json nodes = nlohmann::json::array();
    for (size_t i = 0; i < bones.size(); ++i) {
        nlohmann::json node = {{"name", bones[i].name}};
        const glm::vec3& o = bones[i].offset;
        // A missing translation means zero in glTF, so a bone without an offset needs none.
        if (o != glm::vec3(0.0f)) node["translation"] = {o.x, o.y, o.z};
        std::vector<int> children;
        for (size_t j = 0; j < bones.size(); ++j) {
            if (bones[j].parent == static_cast<int>(i)) children.push_back(static_cast<int>(j));
        }
        if (!children.empty()) node["children"] = children;
        nodes.push_back(node);
    }
    return nodes;
}

// A skinned mesh node over the whole skeleton; returns the glb bytes.
std::string SkinnedModel(const std::vector<Bone>& bones, Geometry& g, const char* meshName, const char* materialName,
                         const std::vector<float>& color,
                         const std::vector<std::pair<std::string, std::vector<float>>>& shapes) {
    GlbWriter glb;
    const auto world = WorldPositions(bones);
    std::vector<float> ibm;
    // The inverse of each joint's rest matrix, column by column as glTF stores it. With no
    // rotation at rest it is just a move by the negated position: for "Head" the last column is 0,
    // -1.6, 0, 1. In the rest pose it cancels the joint's own matrix, and vertices stay where they
    // were modelled.
    for (const auto& p : world) ibm.insert(ibm.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -p.x, -p.y, -p.z, 1});
    nlohmann::json attributes = {{"POSITION", glb.AddAccessor(g.positions, "VEC3", true)},
                                 {"NORMAL", glb.AddAccessor(g.normals, "VEC3")},
                                 {"TEXCOORD_0", glb.AddAccessor(g.uv, "VEC2")},
                                 {"JOINTS_0", glb.AddAccessor(g.joints, "VEC4", 5123)},
                                 {"WEIGHTS_0", glb.AddAccessor(g.weights, "VEC4")}};
    // 5125 is unsigned int, so the indices are not limited to 16 bits.
    nlohmann::json primitive = {
        {"attributes", attributes}, {"indices", glb.AddAccessor(g.indices, "SCALAR", 5125)}, {"material", 0}};
    nlohmann::json mesh = {{"name", meshName}};
    if (!shapes.empty()) {
        nlohmann::json targets = nlohmann::json::array(), names = nlohmann::json::array();
        for (const auto& [name, deltas] : shapes) {
            // A shape holds offsets from the base positions, so it needs one entry for each vertex
            // of the mesh, in the same order.
            targets.push_back({{"POSITION", glb.AddAccessor(deltas, "VEC3", true)}});
            names.push_back(name);
        }
        primitive["targets"] = targets;
        // glTF itself has no names for morph targets; by common convention they stand in the
        // mesh's extras, in the order of the targets.
        mesh["extras"] = {{"targetNames", names}};
    }
    // An explicit array, because braces around a single json value can be taken as a copy of that
    // value instead of a list of one.
    mesh["primitives"] = nlohmann::json::array({primitive});
    const int ibmAccessor = glb.AddAccessor(ibm, "MAT4");

    auto& doc = glb.document();
    doc["nodes"] = SkeletonNodes(bones);
    // The mesh node follows the bones, which leaves the bone indices valid as node indices.
    const int meshNode = static_cast<int>(bones.size());
    doc["nodes"].push_back({{"name", meshName}, {"mesh", 0}, {"skin", 0}});
    std::vector<int> joints(bones.size());
    // Joint i is node i is bone i, which is what lets the vertices store plain bone indices.
    for (size_t i = 0; i < bones.size(); ++i) joints[i] = static_cast<int>(i);
    doc["skins"] = {{{"name", "Skeleton"}, {"joints", joints}, {"inverseBindMatrices", ibmAccessor}, {"skeleton", 0}}};
    doc["meshes"] = nlohmann::json::array({mesh});
    // glTF's default metallic factor is 1, so it has to be set to 0 for a material that is not
    // metal.
    doc["materials"] = {
        {{"name", materialName}, {"pbrMetallicRoughness", {{"baseColorFactor", color}, {"metallicFactor", 0.0}}}}};
    // The scene starts from node 0 and the mesh node, so bone 0 must be the one top bone: another
    // bone without a parent would not be reached.
    doc["scenes"] = {{{"nodes", {0, meshNode}}}};
    doc["scene"] = 0;
    return glb.Finish();
}

std::string Body() {
    const auto bones = Skeleton();
    const auto w = WorldPositions(bones);
    auto at = [&](const char* name) { return w[static_cast<size_t>(BoneIndex(bones, name))]; };
    auto bone = [&](const char* name) { return BoneIndex(bones, name); };
    Geometry g;
    // The torso is a stack of boxes, each ending at the height where the next bone begins, so they
    // follow the skeleton if its offsets change. This one runs from 0.90 to 1.1.
    g.Box({-0.15f, 0.90f, -0.09f}, {0.15f, at("Spine01").y, 0.09f}, bone("Hip"));
    g.Box({-0.14f, at("Spine01").y, -0.08f}, {0.14f, at("Spine02").y, 0.08f}, bone("Spine01"));
    g.Box({-0.15f, at("Spine02").y, -0.09f}, {0.15f, at("Spine03").y, 0.09f}, bone("Spine02"));
    g.Box({-0.17f, at("Spine03").y, -0.10f}, {0.17f, at("Neck01").y, 0.10f}, bone("Spine03"));
    g.Box({-0.05f, at("Neck01").y, -0.05f}, {0.05f, at("Head").y, 0.05f}, bone("Neck01"));
    for (const char* side : {"_L", "_R"}) {
        const std::string s = side;
        // Boxes in the space between two joints and moves with the first. min and max put the
        // corners in order, since the right arm runs towards -x: from -0.17 to -0.45 gives a box
        // from -0.495 to -0.125.
        auto span = [&](const std::string& from, const std::string& to, float half) {
            const glm::vec3 a = at(from.c_str()), b = at(to.c_str());
            g.Box(glm::min(a, b) - glm::vec3(half), glm::max(a, b) + glm::vec3(half), bone(from.c_str()));
        };
        // With the same joint at both ends the margin alone remains, a cube of 0.1.
        span("Bust01" + s, "Bust01" + s, 0.05f);
        span("UpperArm" + s, "LowerArm" + s, 0.045f);
        span("LowerArm" + s, "Hand" + s, 0.04f);
        // Covers the palm up to the first middle finger joint; the finger bones get no geometry of
        // their own.
        span("Hand" + s, "Middle01" + s, 0.035f);
        span("Thigh" + s, "Calf" + s, 0.065f);
        span("Calf" + s, "Foot" + s, 0.05f);
        const glm::vec3 foot = at(("Foot" + s).c_str());
        // Starts at y = 0, so the soles stand on the ground whatever the ankle's height.
        g.Box({foot.x - 0.05f, 0.0f, foot.z - 0.05f}, {foot.x + 0.05f, foot.y + 0.02f, foot.z + 0.10f},
              bone(("Foot" + s).c_str()));
        const glm::vec3 ball = at(("Ball" + s).c_str());
        g.Box({ball.x - 0.045f, 0.0f, ball.z - 0.02f}, {ball.x + 0.045f, 0.05f, ball.z + 0.06f},
              bone(("Ball" + s).c_str()));
    }
    return SkinnedModel(bones, g, "BodyMesh", "BodySkin", {0.85, 0.68, 0.58, 1.0}, {});
}

std::string Face() {
    const auto bones = Skeleton();
    const auto w = WorldPositions(bones);
    const int head = BoneIndex(bones, "Head");
    // The head joint is at the base of the skull, so the centre lies 0.12 above it, at y = 1.72.
    const glm::vec3 centre = w[static_cast<size_t>(head)] + glm::vec3(0, 0.12f, 0.01f);
    Geometry g;
    // A sphere of 8 rings and 12 segments around the head, on the head bone.
    const int rings = 8, segments = 12;
    for (int r = 0; r <= rings; ++r) {
        const float theta = 3.14159265f * static_cast<float>(r) / rings;
        // Runs to segments inclusive: the last column repeats the first one's positions with u =
        // 1, so that the texture does not run backwards across the seam. That makes 9 x 13 = 117
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * 3.14159265f * static_cast<float>(s) / segments;
            // theta goes down from the top pole, and phi starts at +z, the way the face looks, and
            // turns towards +x.
            const glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            g.Vertex(centre + n * glm::vec3(0.1f, 0.13f, 0.11f), n, static_cast<float>(s) / segments,
                     static_cast<float>(r) / rings, head);
        }
    }
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            // A row has segments + 1 = 13 vertices. For r = 1 and s = 2, a is 15, b 16, and c and
            // d below them 28 and 29. At the poles one triangle of each pair has no area.
            const uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s), b = a + 1;
            const uint32_t c = a + static_cast<uint32_t>(segments + 1), d = c + 1;
            g.indices.insert(g.indices.end(), {a, c, b, b, c, d});
        }
    }
    const size_t vertices = g.positions.size() / 3;
    std::vector<std::pair<std::string, std::vector<float>>> shapes;
    const auto names = DemoFaceShapeNames();
    for (size_t k = 0; k < names.size(); ++k) {
        // Starts at zero for every vertex, so those skipped below keep an entry and the count
        // still matches the mesh.
        std::vector<float> deltas(vertices * 3, 0.0f);
        for (size_t v = 0; v < vertices; ++v) {
            // The normal is also the direction from the centre of the face, which makes it a
            // simple way to pick a region whatever the radii.
            const glm::vec3 n(g.normals[v * 3], g.normals[v * 3 + 1], g.normals[v * 3 + 2]);
            if (n.z < 0.3f) continue;  // the front of the face moves
            glm::vec3 d(0.0f);
            if (names[k] == "jawOpen" || names[k] == "mouthClose") {
                // The lower front moves down 3 cm to open the jaw, or up 1 cm to close the mouth.
                if (n.y < -0.2f) d = glm::vec3(0, names[k] == "jawOpen" ? -0.03f : 0.01f, 0);
            } else if (names[k] == "Fcl_EYE_Close" || names[k].rfind("eyeBlink", 0) == 0) {
                // A band just above the middle moves down 1 cm. In the test above, rfind from
                // position 0 matches just names that begin with "eyeBlink".
                if (n.y > 0.0f && n.y < 0.5f) d = glm::vec3(0, -0.01f, 0);
            } else {
                // Each other motion pushes its own patch of the face out a little.
                const size_t patch = (v * 7 + k * 13) % names.size();
                if (patch < 4) d = n * 0.008f;
            }
            deltas[v * 3] = d.x;
            deltas[v * 3 + 1] = d.y;
            deltas[v * 3 + 2] = d.z;
        }
        shapes.emplace_back(names[k], std::move(deltas));
    }
    return SkinnedModel(bones, g, "FaceMesh", "FaceSkin", {0.9, 0.74, 0.64, 1.0}, shapes);
}

std::string Floor() {
    Image::Image checker;
    checker.width = checker.height = 64;
    checker.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Integer division makes squares of 8 pixels, and the parity of the two square numbers
            // alternates the shade.
            const uint8_t v = ((x / 8 + y / 8) % 2) ? 200 : 90;
            uint8_t* p = checker.PixelAt(x, y);
            p[0] = v;
            p[1] = v;
            // A little blue is added; the lighter shade reaches 220 and so still fits a byte.
            p[2] = static_cast<uint8_t>(v + 20);
            p[3] = 255;
        }
    }
    std::string png, error;
    EncodePng(checker, png, error);
    GlbWriter glb;
    const std::vector<float> positions = {-5, 0, -5, -5, 0, 5, 5, 0, 5, 5, 0, -5};
    const std::vector<float> normals = {0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
    // Running to 5 repeats the picture five times over the 10 units of floor: one picture covers 2
    // units and one of its squares a quarter.
    const std::vector<float> uv = {0, 5, 0, 0, 5, 0, 5, 5};
    // Both triangles wind counter-clockwise seen from above, in agreement with the upward normals;
    // the other order would show the floor only from below.
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3};
    nlohmann::json attributes = {{"POSITION", glb.AddAccessor(positions, "VEC3", true)},
                                 {"NORMAL", glb.AddAccessor(normals, "VEC3")},
                                 {"TEXCOORD_0", glb.AddAccessor(uv, "VEC2")}};
    const int indexAccessor = glb.AddAccessor(indices, "SCALAR", 5123);
    const int image = glb.AddImage(png, "image/png", "FloorChecker");
    auto& doc = glb.document();
    doc["nodes"] = {{{"name", "FloorMesh"}, {"mesh", 0}}};
    doc["meshes"] = {{{"name", "Floor"},
                      {"primitives", {{{"attributes", attributes}, {"indices", indexAccessor}, {"material", 0}}}}}};
    doc["materials"] = {{{"name", "FloorChecker"},
                         {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}, {"metallicFactor", 0.0}}}}};
    doc["textures"] = {{{"source", image}, {"sampler", 0}}};
    // 10497 is repeat wrapping, needed because the texture coordinates go past 1.
    doc["samplers"] = {{{"wrapS", 10497}, {"wrapT", 10497}}};
    doc["scenes"] = {{{"nodes", {0}}}};
    doc["scene"] = 0;
    return glb.Finish();
}

}  // namespace

std::vector<std::string> DemoBoneNames() {
    std::vector<std::string> names;
    for (const auto& b : Skeleton()) names.push_back(b.name);
    return names;
}

// Gives other sources the same bones in the same order, so that clips and garments made from them
// match the body by name.
std::vector<DemoBone> DemoSkeleton() {
    std::vector<DemoBone> bones;
    for (const auto& b : Skeleton()) bones.push_back({b.name, b.parent, b.offset});
    return bones;
}

std::vector<std::string> DemoFaceShapeNames() {
    // The face motions of capture frames (two of them name the same shapes twice) and the
    // eye-close shape.
    const char* motions[] = {"browDownRight",
                             "browDownLeft",
                             "browInnerUp",
                             "browOuterUpRight",
                             "browOuterUpLeft",
                             "cheekPuff_1",
                             "cheekSquintRight",
                             "cheekSquintLeft",
                             "eyeBlinkRight",
                             "eyeBlinkLeft",
                             "eyeLookDownRight",
                             "eyeLookDownLeft",
                             "eyeLookInRight",
                             "eyeLookInLeft",
                             "eyeLookOutRight",
                             "eyeLookOutLeft",
                             "eyeLookUpRight",
                             "eyeLookUpLeft",
                             "eyeSquintRight",
                             "eyeSquintLeft",
                             "eyeWideRight",
                             "eyeWideLeft",
                             "jawForward",
                             "jawRight",
                             "jawOpen",
                             "jawLeft",
                             "mouthClose",
                             "mouthDimpleRight",
                             "mouthDimpleLeft",
                             "mouthFrownRight",
                             "mouthFrownLeft",
                             "mouthFunnel",
                             "mouthRight",
                             "mouthLowerDownRight",
                             "mouthLowerDownLeft",
                             "mouthPressRight",
                             "mouthPressLeft",
                             "mouthPucker",
                             "mouthLeft",
                             "mouthRollLower",
                             "mouthRollUpper",
                             "mouthShrug",
                             "mouthUpperUp",
                             "mouthSmileRight",
                             "mouthSmileLeft",
                             "mouthFrownRight",
                             "mouthFrownLeft",
                             "mouthUpperUpRight",
                             "mouthUpperUpLeft",
                             "noseSneerRight",
                             "noseSneerLeft",
                             "tongueOut"};
    std::vector<std::string> names;
    for (const char* m : motions) {
        // Keeps the first of a repeated name, so the order is that of the list. The 52 entries
        // hold two repeats, and with the eye-close shape added the result has 51 names.
        if (std::find(names.begin(), names.end(), m) == names.end()) names.push_back(m);
    }
    names.push_back("Fcl_EYE_Close");
    return names;
}

std::vector<DemoModelFile> MakeDemoModels() {
    // Body, face and clips all take their bones from Skeleton, so a change there reaches all three
    // files.
    return {{"Body.glb", Body()}, {"Face.glb", Face()}, {"Floor.glb", Floor()}, {"RoleAnims.glb", DemoAnimationsGlb()}};
}

// Bones must have parents before children with the top bone first, and each box's joint is an
// index into this list. Boxes are in model space at the rest pose, not relative to their bone.
std::string DemoSkinnedBoxes(const std::vector<DemoBone>& bones, const std::vector<DemoBox>& boxes,
                             const char* meshName, const char* materialName, const std::vector<float>& color) {
    std::vector<Bone> skeleton;
    for (const auto& b : bones) skeleton.push_back({b.name, b.parent, b.offset});
    Geometry g;
    for (const auto& box : boxes) g.Box(box.lo, box.hi, box.joint);
    return SkinnedModel(skeleton, g, meshName, materialName, color, {});
}

}  // namespace Tamsel::Model
