#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Pose.h"
#include "platform/render/ForwardRenderer.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/RenderPipeline.h"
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
    if (worldToCameraOverride_) return *worldToCameraOverride_;
    auto go = gameObject();
    if (!go) return glm::mat4(1.0f);
    const auto& t = go->transform();
    const glm::mat4 cameraToWorld = Engine::TRS(t.position(), t.rotation(), glm::vec3(1.0f));
    return Engine::ScaleMatrix({1, 1, -1}) * glm::inverse(cameraToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
    if (projectionOverride_) return *projectionOverride_;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Engine::Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

int Camera::Render() {
    auto target = targetTexture ? targetTexture : Screen::target();
    lastDrawCalls_ = ForwardRenderer::Render(*this, *target);
    RenderPipeline::RunFeatures(*this, target);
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

glm::mat4 Camera::CalculateObliqueMatrix(const glm::vec4& clipPlane) const {
    glm::mat4 projection = projectionMatrix();
    auto sign = [](float v) { return v > 0.0f ? 1.0f : v < 0.0f ? -1.0f : 0.0f; };
    // The corner of the view volume opposite the plane, in camera space; the plane is scaled
    // so that it becomes the near plane there and the far plane keeps its place.
    const glm::vec4 q = glm::inverse(projection) * glm::vec4(sign(clipPlane.x), sign(clipPlane.y), 1.0f, 1.0f);
    const glm::vec4 c = clipPlane * (2.0f / glm::dot(clipPlane, q));
    projection[0][2] = c.x - projection[0][3];
    projection[1][2] = c.y - projection[1][3];
    projection[2][2] = c.z - projection[2][3];
    projection[3][2] = c.w - projection[3][3];
    return projection;
}

}  // namespace Tamsel::Render
