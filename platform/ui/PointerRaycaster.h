// What finds the 3-D objects under the pointer: a component on a camera's object that turns a
// screen point into hits (a physics raycaster, say). While one is active and enabled the
// pointer router sees its hits beneath every UI graphic (the UI is drawn over the scene):
// raycasters of later-drawn cameras (greater depth) first, each one's hits nearest first.
#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerHit.h"

namespace Tamsel::UI {

class PointerRaycaster : public Tamsel::Engine::Component {
public:
    ~PointerRaycaster() override;

    // Appends the hits under a screen point (pixels from the bottom-left), nearest first.
    virtual void Raycast(glm::vec2 screenPoint, std::vector<PointerHit>& hits) const = 0;
    // The depth of the camera it casts from.
    virtual float eventCameraDepth() const { return 0.0f; }

    // The active and enabled raycasters, by depth, greatest first (ties in enabling order).
    static std::vector<std::shared_ptr<PointerRaycaster>> active();

protected:
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tamsel::UI
