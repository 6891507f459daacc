#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Pose.h"
#include "platform/render/ForwardRenderer.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/Screen.h"

namespace Tamsel::Render {
namespace {
std::vector<std::weak_ptr<Camera>>& Enabled() {
    static std::vector<std::weak_ptr<Camera>> cameras;
    return cameras;
}
}  // namespace

Camera::~Camera() = default;

void Camera::OnEnable() {
    Enabled().push_back(std::static_pointer_cast<Camera>(shared_from_this()));
    RenderLoop::EnsureInstalled();
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const std::weak_ptr<Camera>& c) {
        auto camera = c.lock();
        return !camera || camera.get() == this;
    });
}

float Camera::aspect() const {
    const int w = targetTexture ? targetTexture->width() : Screen::width();
    const int h = targetTexture ? targetTexture->height() : Screen::height();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    auto go = gameObject();
    if (!go) return glm::mat4(1.0f);
    const auto& t = go->transform();
    const glm::mat4 cameraToWorld = Engine::TRS(t.position(), t.rotation(), glm::vec3(1.0f));
    return Engine::ScaleMatrix({1, 1, -1}) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Engine::Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

int Camera::Render() {
    auto target = targetTexture ? targetTexture : Screen::target();
    lastDrawCalls_ = ForwardRenderer::Render(*this, *target);
    return lastDrawCalls_;
}

std::shared_ptr<Camera> Camera::main() {
    for (const auto& camera : allCameras()) {
        auto go = camera->gameObject();
        if (go && go->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<std::shared_ptr<Camera>> Camera::allCameras() {
    std::erase_if(Enabled(), [](const std::weak_ptr<Camera>& c) { return c.expired(); });
    std::vector<std::shared_ptr<Camera>> cameras;
    for (const auto& weak : Enabled()) {
        if (auto camera = weak.lock(); camera && camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const auto& a, const auto& b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace Tamsel::Render
