// A walkable floor area authored in the scene: a rectangle on the object's own x-z plane,
// `center` and `size` (x and z extents) in the object's space, so it turns, moves and scales
// with the object; the floor lies at the height center.y. It counts while it is enabled on an
// active object. Scene files name it "NavWalkableArea" with the fields "center" and "size".
//
// Areas are exact for level floors and for floors tilted under a uniform scale; the walkable
// point nearest a place is found over every area that counts.
#pragma once

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace Tamsel::Nav {

class NavWalkableArea : public Engine::Component {
public:
    ~NavWalkableArea() override;

    glm::vec3 center{0.0f};
    glm::vec2 size{10.0f, 10.0f};

    // The point of this area nearest to a world point.
    glm::vec3 ClosestPoint(const glm::vec3& worldPoint) const;

    // The areas that count now, in the order they were enabled.
    static const std::vector<NavWalkableArea*>& enabledAreas();
    // The walkable point nearest to a world point over every area that counts; false when
    // there is no area or the point is not finite.
    static bool NearestWalkablePoint(const glm::vec3& worldPoint, glm::vec3& out);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tamsel::Nav
