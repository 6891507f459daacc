// The demo content's models, made in code so that they can be rebuilt at will:
//   Body.glb   a skinned body whose bones are those the avatar rig expects (Root, Hip, the
//              spine, neck and head, breasts, clavicles, arms, hands with fifteen finger
//              bones each, legs, feet and balls), the capture bones among them;
//   Face.glb   the same skeleton under "Root" and a head skinned to "Head" with the 52
//              face-motion blend shapes (50 distinct names) and "Fcl_EYE_Close";
//   Floor.glb  a 10 x 10 floor at y = 0 with a checkered texture.
// The figure stands at the origin facing +z, 1.85 high, arms stretched out sideways.
#pragma once

#include <string>
#include <vector>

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

}  // namespace Tamsel::Model
