/*
 * Turns a camera's transform and lens settings into view and projection matrices, and uses those
 * to map between screen and world and to draw. Enabled cameras put themselves in a shared list of
 * weak pointers, from which allCameras makes a sorted list and main picks by tag. Matrices are
 * computed anew at each call, so a changed field takes effect at once unless an override is set.
 * The pixel size, and with it the default aspect, follows the target texture or else the screen.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Pose.h"
#include "platform/render/ForwardRenderer.h"
#include "platform/render/RenderLoop.h"
#include "platform/render/RenderPipeline.h"
#include "platform/render/Screen.h"

namespace Tamsel::Render {
namespace {
// The list in the order of enabling. Weak pointers keep it from holding a camera alive.
std::vector<std::weak_ptr<Camera>>& Enabled() {
    static std::vector<std::weak_ptr<Camera>> cameras;
    return cameras;
}

// A homogeneous point brought back to three dimensions (a point at infinity stays finite).
glm::vec3 Dehomogenise(const glm::vec4& p) {
    // The sign of a tiny w is kept, so the point stays on its own side: -1e-30 becomes -1e-20, not
    // 1e-20.
    const float w = std::fabs(p.w) < 1e-20f ? (p.w < 0 ? -1e-20f : 1e-20f) : p.w;
    return glm::vec3(p) / w;
}
}  // namespace

// Copies the stored settings into the camera by key. The target texture, a set aspect and the
// matrix overrides are not among them.
void ReadFields(Catalog::FieldReader& r, Camera& c) {
    r.Read("fieldOfView", c.fieldOfView);
    r.Read("nearClipPlane", c.nearClipPlane);
    r.Read("farClipPlane", c.farClipPlane);
    r.Read("orthographic", c.orthographic);
    r.Read("orthographicSize", c.orthographicSize);
    r.Read("clearFlags", c.clearFlags);
    r.Read("backgroundColor", c.backgroundColor);
    r.Read("cullingMask", c.cullingMask);
    r.Read("depth", c.depth);
    r.Read("allowHDR", c.allowHDR);
    r.Read("renderPostProcessing", c.renderPostProcessing);
}

namespace {
const Catalog::RegisterComponent<Camera> kCamera{"Camera"};
}  // namespace

Camera::~Camera() = default;

void Camera::OnEnable() {
    Enabled().push_back(std::static_pointer_cast<Camera>(shared_from_this()));
    RenderLoop::EnsureInstalled();
}

// Also drops entries whose camera is already gone.
void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const std::weak_ptr<Camera>& c) {
        auto camera = c.lock();
        return !camera || camera.get() == this;
    });
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const int w = pixelWidth(), h = pixelHeight();
    // A target without height gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

void Camera::set_aspect(float aspect) {
    // A width over height must be a positive finite number; anything else keeps the old one.
    if (std::isfinite(aspect) && aspect > 0) aspect_ = aspect;
}

void Camera::ResetAspect() { aspect_.reset(); }

glm::mat4 Camera::worldToCameraMatrix() const {
    if (worldToCameraOverride_) return *worldToCameraOverride_;
    auto go = gameObject();
    if (!go) return Engine::ScaleMatrix({1, 1, -1});
    // The flip stands on the left so that it acts last: a point 5 units ahead has local z = 5 and
    // ends at -5.
    return Engine::ScaleMatrix({1, 1, -1}) * go->transform().worldToLocalMatrix();
}

glm::mat4 Camera::cameraToWorldMatrix() const {
    auto go = gameObject();
    if (!go) return Engine::ScaleMatrix({1, 1, -1});
    // The flip is its own inverse, so the inverse of the view made from the transform applies it
    // first and the object's matrix after.
    return go->transform().localToWorldMatrix() * Engine::ScaleMatrix({1, 1, -1});
}

glm::mat4 Camera::projectionMatrix() const {
    if (projectionOverride_) return *projectionOverride_;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        // A size of 5 with aspect 2 shows 20 by 10 units.
        return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspective(fieldOfView * Engine::Mathf::Deg2Rad, aspect(), nearClipPlane, farClipPlane);
}

// Unprojects the pixel on the near and far clip planes and joins the two points. This needs no
// case for orthographic views, whose rays do not meet in the camera's position.
Engine::Ray Camera::ScreenPointToRay(const glm::vec2& screenPoint) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    // Pixels map to -1..1: at width 800, x = 0 gives -1, 400 gives 0 and 800 gives 1.
    const glm::vec2 ndc(screenPoint.x / w * 2.0f - 1.0f, screenPoint.y / h * 2.0f - 1.0f);
    const glm::mat4 clipToWorld = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    const glm::vec3 nearPoint = Dehomogenise(clipToWorld * glm::vec4(ndc, -1.0f, 1.0f));
    const glm::vec3 farPoint = Dehomogenise(clipToWorld * glm::vec4(ndc, 1.0f, 1.0f));
    return Engine::Ray(nearPoint, farPoint - nearPoint);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& worldPoint) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(worldPoint, 1.0f);
    const glm::vec3 ndc = Dehomogenise(projectionMatrix() * view);
    // The depth comes from view space, not from the projected z, so it is in world units along the
    // view and negative behind the camera.
    return {(ndc.x + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ndc.y + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1)), h = static_cast<float>(std::max(pixelHeight(), 1));
    const glm::vec2 ndc(screenPoint.x / w * 2.0f - 1.0f, screenPoint.y / h * 2.0f - 1.0f);
    const glm::mat4 clipToView = glm::inverse(projectionMatrix());
    const glm::vec3 nearPoint = Dehomogenise(clipToView * glm::vec4(ndc, -1.0f, 1.0f));
    const glm::vec3 farPoint = Dehomogenise(clipToView * glm::vec4(ndc, 1.0f, 1.0f));
    // The point on the pixel's line whose view depth is -z.
    const float span = farPoint.z - nearPoint.z;
    // With planes at 0.3 and 1000 and a depth of 10, t = (-10 + 0.3) / -999.7, about 0.0097. It is
    // not clamped, so depths outside the planes work too.
    const float t = std::fabs(span) < 1e-20f ? 0.0f : (-screenPoint.z - nearPoint.z) / span;
    const glm::vec3 view = nearPoint + (farPoint - nearPoint) * t;
    return glm::vec3(cameraToWorldMatrix() * glm::vec4(view, 1.0f));
}

int Camera::Render() {
    auto target = targetTexture ? targetTexture : Screen::target();
    lastDrawCalls_ = ForwardRenderer::Render(*this, *target);
    // Features run on the finished image, and their draws are not in the returned count.
    RenderPipeline::RunFeatures(*this, target);
    return lastDrawCalls_;
}

// Goes through the cameras by depth, so among several tagged ones the lowest depth wins.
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
    // A stable sort keeps the order of enabling for equal depths.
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
    // The third row becomes the scaled plane minus the fourth row, so clip z + w equals the
    // plane's value at a point. On the plane that is 0, hence z = -w, the near limit; at q it is 2
    // with w = 1, hence z = 1, the far limit. The first index is the column, as glm stores
    // matrices.
    projection[0][2] = c.x - projection[0][3];
    projection[1][2] = c.y - projection[1][3];
    projection[2][2] = c.z - projection[2][3];
    projection[3][2] = c.w - projection[3][3];
    return projection;
}

}  // namespace Tamsel::Render
