// A scene camera whose screen pixels are world units: orthographic, at the screen's centre,
// looking down +z from z = 0, with a physics raycaster. A box collider placed on a screen
// rectangle at a depth is then hit exactly where a pointer over that rectangle is.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsRaycaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Geometry.h"

namespace Tamsel::Physics::Testing {

inline std::shared_ptr<PhysicsRaycaster> PixelCamera(const std::string& name = "Camera") {
    auto object = Engine::GameObject::Create(name);
    const float w = static_cast<float>(Render::Screen::width()), h = static_cast<float>(Render::Screen::height());
    object->transform().set_position({w / 2, h / 2, 0});
    auto camera = object->AddComponent<Render::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = h / 2;
    camera->nearClipPlane = 0;
    camera->farClipPlane = 1000;
    return object->AddComponent<PhysicsRaycaster>();
}

// A thin box over a screen rectangle, its front face `depth` in front of the camera.
inline std::shared_ptr<BoxCollider> ScreenBox(const std::string& name, UI::Rect rect, float depth) {
    auto object = Engine::GameObject::Create(name);
    const glm::vec2 c = rect.center();
    object->transform().set_position({c.x, c.y, depth + 0.005f});
    auto box = object->AddComponent<BoxCollider>();
    box->size = {rect.width, rect.height, 0.01f};
    return box;
}

}  // namespace Tamsel::Physics::Testing
