/*
 * Projects a world position to pixels and moves a UI element there every frame, first through its
 * transform and then, if it has a rectangle, by shifting its anchored position.
 */
#include "shell/ui/UIMountSceneGo.h"

#include <glm/vec4.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/UIRect.h"

namespace Tamsel {

glm::vec3 UIMountSceneGo::WorldToScreenPoint(const Render::Camera& camera, const glm::vec3& world) {
    const glm::vec4 view = camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = camera.projectionMatrix() * view;
    const float width =
        static_cast<float>(camera.targetTexture ? camera.targetTexture->width() : Render::Screen::width());
    const float height =
        static_cast<float>(camera.targetTexture ? camera.targetTexture->height() : Render::Screen::height());
    // The view looks down -z, so the distance in front is -z of the view position.
    const float w = clip.w != 0.0f ? clip.w : 1.0f;
    // Dividing by w gives -1 to 1 across the view, which is mapped to 0 to 1 and then to pixels:
    // 0.5 on a width of 1920 gives 0.75 * 1920 = 1440.
    return {(clip.x / w * 0.5f + 0.5f) * width, (clip.y / w * 0.5f + 0.5f) * height, -view.z};
}

void UIMountSceneGo::Start() {
    cam = Render::Camera::main();
    if (!cam) Engine::Console::LogError("UIMountSceneGo: there is no main camera; the element stays where it is");
}

void UIMountSceneGo::Update() {
    auto go = gameObject();
    // A camera not found in Start also ends here, as does a mount whose object has been destroyed.
    if (!go || !mountT || !mountT->gameObject().IsAlive() || !Engine::IsAlive(cam)) return;
    const glm::vec3 point = WorldToScreenPoint(*cam, mountT->position());
    go->transform().set_position(point);
    if (auto rect = go->GetComponent<UI::UIRect>()) {
        // Moves the pivot onto the point, whatever the parent's rectangle and the anchor.
        const UI::Rect now = rect->screenRect();
        // The pivot is a fraction of the size: minimum (100, 100), size (200, 50) and pivot (0.5,
        // 0.5) give (200, 125).
        const glm::vec2 pivotPoint = now.min() + rect->pivot * rect->size;
        rect->anchoredPosition += glm::vec2(point.x, point.y) - pivotPoint;
    }
}

}  // namespace Tamsel
