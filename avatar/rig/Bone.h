// One bone of an avatar's shared skeleton: the bind pose the body mesh gives it, the scene
// transform it is bound to, and its shaping.
//
// Shaping never scales the transform: it rewrites the bind pose, so that the mesh around the
// bone grows along the bone's own axes, and it stretches the offsets of the bone's children,
// which the per-frame step writes back after the animation has moved them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Transform.h"

namespace Tamsel {

class Bone {
public:
    Bone(const glm::mat4& bindpose, std::string boneName);

    // Binds the bone to a scene transform and records its direct children with their local
    // positions; binding again starts the lists afresh.
    void BindTransform(const std::shared_ptr<Engine::Transform>& t);
    // Shapes the bone (absolute, from the original bind pose): per axis a value approximately
    // 0 keeps the current factor. Returns the new bind pose.
    glm::mat4 SetScale(float x, float y, float z);
    // The bind pose back to the original; the factors and child offsets stay.
    void Reset();
    const glm::mat4& GetBindpose() const { return bindpose; }
    // Writes the shaped child offsets back ("Root" and "Head" do nothing).
    void Update();

    // The bound transform while its object lives; none otherwise.
    Engine::Transform* liveTransform() const;

    std::string name;  // of the bound transform
    std::shared_ptr<Engine::Transform> transform;
    std::vector<std::shared_ptr<Engine::Transform>> children;
    std::vector<glm::vec3> originChildLocPoses;
    std::vector<glm::vec3> childLocPoses;
    std::string boneName;  // as the body mesh lists it
    glm::mat4 b2wMat;      // the inverse of originBindpose
    glm::mat4 bindpose;
    glm::mat4 originBindpose;
    glm::vec3 scale{1.0f, 1.0f, 1.0f};
};

}  // namespace Tamsel
