// The demo content's models, made in code so that they can be rebuilt at will:
//   Body.glb   a skinned body whose bones are those the avatar rig expects (Root, Hip, the
//              spine, neck and head, breasts, clavicles, arms, hands with fifteen finger
//              bones each, legs, feet and balls), the capture bones among them;
//   Face.glb   the same skeleton under "Root" and a head skinned to "Head" with the 52
//              face-motion blend shapes (50 distinct names) and "Fcl_EYE_Close";
//   Floor.glb  a 10 x 10 floor at y = 0 with a checkered texture.
//   RoleAnims.glb the same skeleton and the clips of the role controller (DemoClips.h).
// The figure stands at the origin facing +z, 1.85 high, arms stretched out sideways.
#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Tamsel::Model {

struct DemoModelFile {
    std::string fileName;  // "Body.glb"
    std::string bytes;
};

std::vector<DemoModelFile> MakeDemoModels();

// The bone names of the demo skeleton, parents before children.
std::vector<std::string> DemoBoneNames();
// The face blend-shape names, in the order the face mesh holds them.
std::vector<std::string> DemoFaceShapeNames();

// What the demo models are made of, for more demo models on the same skeleton, in glTF's
// own terms (the figure's left side at +x).
struct DemoBone {
    std::string name;
    int parent;        // index in the list, -1 at the top
    glm::vec3 offset;  // from the parent
};
struct DemoBox {
    glm::vec3 lo, hi;  // model space
    int joint;         // the bone that carries it, by index
};
// The demo skeleton, parents before children.
std::vector<DemoBone> DemoSkeleton();
// A model of `bones` (every one a joint, bind poses where the offsets put them) and a mesh of
// boxes skinned each to one bone, with one coloured material.
std::string DemoSkinnedBoxes(const std::vector<DemoBone>& bones, const std::vector<DemoBox>& boxes,
                             const char* meshName, const char* materialName, const std::vector<float>& color);

// The avatar's garments and props and a pet, on the demo skeleton (DemoGarments.cpp):
//   Top.glb      a shirt with sleeves over the spine, clavicles and upper arms;
//   Skirt.glb    a skirt on "Hip" with two bones of its own, "Skirt_F" and "Skirt_B";
//   Hat.glb      a hat on a bone of its own, placed to sit on the head when mounted there;
//   Tail.glb     a tail of three bones of its own, placed to hang from the hip;
//   Pet.glb      a small pet with its own skeleton under "Root";
//   PetAcce.glb  a collar and a bow skinned to the pet's bones, with their copy under "Root".
std::vector<DemoModelFile> MakeDemoGarments();

}  // namespace Tamsel::Model
