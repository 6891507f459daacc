// The demo avatar's garments and props and the demo pet, in glTF's own right-handed terms
// like the other demo models (the figure's left side at +x, facing +z).
//
// A garment carries its own copy of the skeleton bones it is skinned to, under "Root", at the
// body's bind pose, so that the rig can re-bind it to the avatar's skeleton by name; bones the
// skeleton lacks ("Skirt_F", "Skirt_B") hang under the bone they follow. Props are modelled
// in the space of the bone they are mounted on.
#include <string>
#include <vector>

#include <glm/common.hpp>

#include "platform/model/DemoModels.h"

namespace Tamsel::Model {
namespace {

// The named bones of the demo skeleton, in its order (parents first); a bone whose parent is
// left out hangs at the top with its model-space position as offset.
std::vector<DemoBone> SkeletonPart(const std::vector<std::string>& names) {
    const auto all = DemoSkeleton();
    std::vector<glm::vec3> world(all.size());
    std::vector<int> kept(all.size(), -1);
    std::vector<DemoBone> part;
    for (size_t i = 0; i < all.size(); ++i) {
        const int parent = all[i].parent;
        world[i] = all[i].offset + (parent >= 0 ? world[static_cast<size_t>(parent)] : glm::vec3(0.0f));
        bool wanted = false;
        for (const auto& n : names) wanted = wanted || n == all[i].name;
        if (!wanted) continue;
        kept[i] = static_cast<int>(part.size());
        if (parent >= 0 && kept[static_cast<size_t>(parent)] >= 0) {
            part.push_back({all[i].name, kept[static_cast<size_t>(parent)], all[i].offset});
        } else {
            part.push_back({all[i].name, -1, world[i]});
        }
    }
    return part;
}

int IndexOf(const std::vector<DemoBone>& bones, const std::string& name) {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// Model-space position of a bone.
glm::vec3 At(const std::vector<DemoBone>& bones, const std::string& name) {
    glm::vec3 p(0.0f);
    for (int i = IndexOf(bones, name); i >= 0; i = bones[static_cast<size_t>(i)].parent) {
        p += bones[static_cast<size_t>(i)].offset;
    }
    return p;
}

std::string Top() {
    const auto bones = SkeletonPart(
        {"Root", "Hip", "Spine01", "Spine02", "Spine03", "Clavicle_L", "UpperArm_L", "Clavicle_R", "UpperArm_R"});
    auto bone = [&](const char* name) { return IndexOf(bones, name); };
    std::vector<DemoBox> boxes = {
        {{-0.155f, 1.04f, -0.095f}, {0.155f, 1.2f, 0.095f}, bone("Spine01")},
        {{-0.165f, 1.2f, -0.105f}, {0.165f, 1.35f, 0.105f}, bone("Spine02")},
        {{-0.185f, 1.28f, -0.115f}, {0.185f, 1.5f, 0.145f}, bone("Spine03")},
    };
    for (const char* side : {"_L", "_R"}) {
        const std::string s = side;
        const glm::vec3 arm = At(bones, "UpperArm" + s);
        const float out = arm.x > 0 ? 1.0f : -1.0f;
        const glm::vec3 shoulderLo(out * 0.1f, 1.39f, -0.065f), shoulderHi(out * 0.2f, 1.51f, 0.065f);
        boxes.push_back(
            {glm::min(shoulderLo, shoulderHi), glm::max(shoulderLo, shoulderHi), bone(("Clavicle" + s).c_str())});
        const glm::vec3 sleeveLo(arm.x - out * 0.04f, arm.y - 0.06f, -0.06f),
            sleeveHi(arm.x + out * 0.16f, arm.y + 0.06f, 0.06f);
        boxes.push_back({glm::min(sleeveLo, sleeveHi), glm::max(sleeveLo, sleeveHi), bone(("UpperArm" + s).c_str())});
    }
    return DemoSkinnedBoxes(bones, boxes, "TopMesh", "TopCloth", {0.22, 0.36, 0.78, 1.0});
}

std::string Skirt() {
    auto bones = SkeletonPart({"Root", "Hip"});
    const int hip = IndexOf(bones, "Hip");
    bones.push_back({"Skirt_F", hip, {0.0f, -0.1f, 0.1f}});
    bones.push_back({"Skirt_B", hip, {0.0f, -0.1f, -0.1f}});
    const int front = IndexOf(bones, "Skirt_F"), back = IndexOf(bones, "Skirt_B");
    const std::vector<DemoBox> boxes = {
        {{-0.165f, 0.93f, -0.105f}, {0.165f, 1.06f, 0.105f}, hip},
        {{-0.2f, 0.62f, 0.08f}, {0.2f, 0.95f, 0.125f}, front},
        {{-0.2f, 0.62f, -0.125f}, {0.2f, 0.95f, -0.08f}, back},
        {{0.16f, 0.62f, -0.1f}, {0.2f, 0.95f, 0.1f}, hip},
        {{-0.2f, 0.62f, -0.1f}, {-0.16f, 0.95f, 0.1f}, hip},
    };
    return DemoSkinnedBoxes(bones, boxes, "SkirtMesh", "SkirtCloth", {0.78, 0.2, 0.26, 1.0});
}

// Sits on the head when mounted on "Head": the crown above the top of the face.
std::string Hat() {
    const std::vector<DemoBone> bones = {{"Hat01", -1, {0.0f, 0.0f, 0.0f}}};
    const std::vector<DemoBox> boxes = {
        {{-0.15f, 0.21f, -0.14f}, {0.15f, 0.24f, 0.16f}, 0},
        {{-0.09f, 0.24f, -0.08f}, {0.09f, 0.36f, 0.10f}, 0},
    };
    return DemoSkinnedBoxes(bones, boxes, "HatMesh", "HatFelt", {0.16, 0.42, 0.24, 1.0});
}

// Hangs behind the hip when mounted on "Hip".
std::string Tail() {
    const std::vector<DemoBone> bones = {{"Tail01", -1, {0.0f, -0.05f, -0.13f}},
                                         {"Tail02", 0, {0.0f, -0.04f, -0.12f}},
                                         {"Tail03", 1, {0.0f, 0.02f, -0.11f}}};
    std::vector<DemoBox> boxes;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 from = At(bones, bones[static_cast<size_t>(i)].name);
        const glm::vec3 to =
            i < 2 ? At(bones, bones[static_cast<size_t>(i + 1)].name) : from + glm::vec3(0, 0.03f, -0.08f);
        const float half = 0.035f - 0.008f * static_cast<float>(i);
        boxes.push_back({glm::min(from, to) - glm::vec3(half), glm::max(from, to) + glm::vec3(half), i});
    }
    return DemoSkinnedBoxes(bones, boxes, "TailMesh", "TailFur", {0.45, 0.3, 0.18, 1.0});
}

const std::vector<DemoBone>& PetBones() {
    static const std::vector<DemoBone> bones = {
        {"Root", -1, {0.0f, 0.0f, 0.0f}}, {"PetBody", 0, {0.0f, 0.12f, 0.0f}}, {"PetHead", 1, {0.0f, 0.1f, 0.06f}}};
    return bones;
}

std::string Pet() {
    const std::vector<DemoBox> boxes = {
        {{-0.1f, 0.02f, -0.11f}, {0.1f, 0.22f, 0.11f}, 1},
        {{-0.07f, 0.2f, 0.0f}, {0.07f, 0.34f, 0.14f}, 2},
        {{-0.02f, 0.25f, 0.14f}, {0.02f, 0.28f, 0.18f}, 2},
    };
    return DemoSkinnedBoxes(PetBones(), boxes, "PetMesh", "PetDown", {0.95, 0.82, 0.3, 1.0});
}

// Made on the pet's own skeleton: dressing the pet re-binds it by name, bind poses unchanged.
std::string PetAcce() {
    const std::vector<DemoBox> boxes = {
        {{-0.085f, 0.19f, -0.07f}, {0.085f, 0.22f, 0.13f}, 1},
        {{-0.05f, 0.34f, 0.05f}, {0.05f, 0.38f, 0.09f}, 2},
    };
    return DemoSkinnedBoxes(PetBones(), boxes, "PetAcceMesh", "PetAcceRibbon", {0.9, 0.35, 0.6, 1.0});
}

}  // namespace

std::vector<DemoModelFile> MakeDemoGarments() {
    return {{"Top.glb", Top()},   {"Skirt.glb", Skirt()}, {"Hat.glb", Hat()},
            {"Tail.glb", Tail()}, {"Pet.glb", Pet()},     {"PetAcce.glb", PetAcce()}};
}

}  // namespace Tamsel::Model
