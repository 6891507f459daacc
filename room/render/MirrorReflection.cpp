/*
 * Renders the scene through a second camera whose view is the main camera's view mirrored in the
 * surface's plane. LateUpdate calls RenderReflection, which makes the camera and texture on
 * demand, copies the main camera's settings, sets the mirrored view and clipped projection,
 * renders, and then gives the texture to the materials. ReflectionScope holds the global render
 * state for that time and restores it on the way out. Disabling the component frees the camera and
 * texture, and the next render builds them again.
 */
#include "room/render/MirrorReflection.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"
#include "platform/mesh/Renderer.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderState.h"
#include "platform/render/Shader.h"

namespace Tamsel {
namespace {

constexpr const char* kReflectionTex = "_ReflectionTex";

// Accepts a material that has the property, or whose shader's fragment source contains the name
// anywhere in its text, so a shader that declares the texture is served before the material holds
// a value for it.
bool OffersReflection(const Engine::Material& material) {
    if (material.HasProperty(kReflectionTex)) return true;
    auto shader = Render::Shader::Find(material.shaderName());
    return shader && shader->source().fragment.find(kReflectionTex) != std::string::npos;
}

// Puts the shared flag, the pixel light count, the culling winding and the reflection
// camera's place back when the render is over, also when it fails.
class ReflectionScope {
public:
    // Construct this only after s_InsideRendering was found false: the destructor clears the flag
    // unconditionally, so a nested scope would clear it while the outer render still runs.
    ReflectionScope() : pixelLights_(Render::QualitySettings::pixelLightCount), invert_(Render::GL::invertCulling) {
        MirrorReflection::s_InsideRendering = true;
    }
    ~ReflectionScope() {
        // camera_ stays null until MoveBackLater is called, so leaving earlier moves nothing.
        if (camera_) camera_->gameObject()->transform().set_position(restorePosition_);
        Render::GL::invertCulling = invert_;
        Render::QualitySettings::pixelLightCount = pixelLights_;
        MirrorReflection::s_InsideRendering = false;
    }
    void MoveBackLater(std::shared_ptr<Render::Camera> camera, const glm::vec3& position) {
        camera_ = std::move(camera);
        restorePosition_ = position;
    }
    ReflectionScope(const ReflectionScope&) = delete;
    ReflectionScope& operator=(const ReflectionScope&) = delete;

private:
    int pixelLights_;
    bool invert_;
    std::shared_ptr<Render::Camera> camera_;
    glm::vec3 restorePosition_{0};
};

}  // namespace

MirrorReflection::~MirrorReflection() = default;

void MirrorReflection::Start() { mainCamera = Render::Camera::main(); }

void MirrorReflection::OnDisable() { ClearReflectionCameras(); }

void MirrorReflection::RenderReflection() {
    if (!isActiveAndEnabled()) return;
    auto go = gameObject();
    auto renderer = go ? go->GetComponent<Engine::Renderer>() : nullptr;
    if (!renderer || !renderer->enabled() || !renderer->sharedMaterial()) return;
    // The flag is static and thus shared by all mirrors; a LateUpdate reached during another
    // mirror's render ends here.
    if (!Engine::IsAlive(mainCamera) || !mainCamera->gameObject() || s_InsideRendering) return;

    ReflectionScope scope;
    std::shared_ptr<Render::Camera> reflection;
    CreateMirrorObjects(mainCamera, reflection);
    const glm::vec3 pos = go->transform().position();
    const glm::vec3 normal = go->transform().up();
    // This has to follow the scope's construction, which saved the count to restore.
    if (m_DisablePixelLights) Render::QualitySettings::pixelLightCount = 0;
    UpdateCameraModes(mainCamera, reflection);

    // Plane equation dot(normal, p) + d = 0, with the plane shifted along the normal by
    // m_ClipPlaneOffset. For a surface at height 2 facing up and an offset of 0.07, d is -2.07,
    // and a camera at height 5 is mirrored to -5 + 4.14 = -0.86.
    const float d = -glm::dot(normal, pos) - m_ClipPlaneOffset;
    const glm::vec4 reflectionPlane(normal, d);
    glm::mat4 reflectionMat(1.0f);
    CalculateReflectionMatrix(reflectionMat, reflectionPlane);
    auto& mainTransform = mainCamera->gameObject()->transform();
    const glm::vec3 oldPos = mainTransform.position();
    const glm::vec3 newPos = glm::vec3(reflectionMat * glm::vec4(oldPos, 1.0f));
    // Read from right to left: a world point is first mirrored in the plane, then seen by the main
    // camera.
    reflection->set_worldToCameraMatrix(mainCamera->worldToCameraMatrix() * reflectionMat);
    // CameraSpacePlane reads the reflection camera's view matrix, so the matrix must be set before
    // this call.
    const glm::vec4 clipPlane = CameraSpacePlane(*reflection, pos, normal, 1.0f);
    // The oblique projection uses the mirror plane as its near plane, which keeps geometry behind
    // the surface out of the image.
    reflection->set_projectionMatrix(mainCamera->CalculateObliqueMatrix(clipPlane));
    reflection->cullingMask = m_ReflectLayers;
    reflection->targetTexture = m_ReflectionTexture;

    // Mirroring reverses the winding of triangles, so front faces would be culled without this.
    // The flag is flipped, not set to true, so that it also holds when culling was already
    // inverted.
    Render::GL::invertCulling = !Render::GL::invertCulling;
    auto& reflTransform = reflection->gameObject()->transform();
    // Registered before the move so that a failing render also restores the position. The place
    // given is the main camera's, so the reflection camera rests there between renders.
    scope.MoveBackLater(reflection, oldPos);
    reflTransform.set_position(newPos);
    const glm::vec3 euler = mainTransform.eulerAngles();
    // Yaw and roll are copied and pitch is set to 0. The scope restores the position only, so this
    // rotation stays.
    reflTransform.set_rotation(Engine::Euler(0.0f, euler.y, euler.z));
    reflection->Render();

    // These are shared materials, so other surfaces using them get this texture too. Setting it
    // after each render also replaces a texture that was rebuilt for a new size.
    for (const auto& material : renderer->sharedMaterials()) {
        if (material && OffersReflection(*material)) material->SetTexture(kReflectionTex, m_ReflectionTexture);
    }
}

void MirrorReflection::CreateMirrorObjects(const std::shared_ptr<Render::Camera>& currentCamera,
                                           std::shared_ptr<Render::Camera>& reflectionCamera) {
    if (!m_ReflectionTexture || m_OldReflectionTextureSize != m_TextureSize) {
        if (m_ReflectionTexture) Render::DestroyAsset(m_ReflectionTexture);
        // A size outside 1 to the device's limit is clamped into it.
        const int size = std::clamp(m_TextureSize, 1, Render::SystemInfo::maxTextureSize());
        m_ReflectionTexture =
            std::make_shared<Render::RenderTexture>(size, size, 16, Render::RenderTextureFormat::RGB565, false);
        m_ReflectionTexture->set_name("__MirrorReflection" + std::to_string(GetInstanceID()));
        // Stores the requested size, not the clamped one. A request of 0 gives a texture of size
        // 1; storing 1 would differ from 0 on each frame and rebuild the texture every time.
        m_OldReflectionTextureSize = m_TextureSize;
    }
    // An entry whose camera or object has died counts as missing, and its slot is overwritten
    // below.
    auto found = m_ReflectionCameras.find(kCameraKey);
    reflectionCamera = found != m_ReflectionCameras.end() && Engine::IsAlive(found->second) &&
                               Engine::IsAlive(found->second->gameObject())
                           ? found->second
                           : nullptr;
    if (reflectionCamera) return;
    const std::string name = "Mirror Refl Camera id" + std::to_string(GetInstanceID()) + " for " +
                             std::to_string(currentCamera->GetInstanceID());
    auto object = Engine::GameObject::Create(name);
    object->hideFlags = Engine::GameObject::HideAndDontSave;
    reflectionCamera = object->AddComponent<Render::Camera>();
    object->AddComponent<Render::Skybox>();
    reflectionCamera->set_enabled(false);  // it renders only when asked
    object->transform().set_position(gameObject()->transform().position());
    object->transform().set_rotation(gameObject()->transform().rotation());
    reflectionCamera->allowHDR = false;
    m_ReflectionCameras[kCameraKey] = reflectionCamera;
    Engine::Console::Log("Create reflection camera " + currentCamera->name() + "------" + object->name());
}

void MirrorReflection::UpdateCameraModes(const std::shared_ptr<Render::Camera>& src,
                                         const std::shared_ptr<Render::Camera>& dest) {
    if (!dest) return;
    // The override replaces the clear flags and background only; clip planes and lens values still
    // come from src below.
    if (m_OverrideCamSetting) {
        dest->clearFlags = m_ClearFlags;
        dest->backgroundColor = m_Background;
    } else if (src) {
        dest->clearFlags = src->clearFlags;
        dest->backgroundColor = src->backgroundColor;
        if (src->clearFlags == Render::CameraClearFlags::Skybox) {
            auto srcObject = src->gameObject();
            auto destObject = dest->gameObject();
            auto sky = srcObject ? srcObject->GetComponent<Render::Skybox>() : nullptr;
            auto mySky = destObject ? destObject->GetComponent<Render::Skybox>() : nullptr;
            if (mySky) {
                if (sky && sky->material) {
                    mySky->set_enabled(true);
                    mySky->material = sky->material;
                } else {
                    mySky->set_enabled(false);
                }
            }
        }
    }
    if (!src) return;
    dest->farClipPlane = src->farClipPlane;
    dest->nearClipPlane = src->nearClipPlane;
    dest->orthographic = src->orthographic;
    dest->fieldOfView = src->fieldOfView;
    dest->orthographicSize = src->orthographicSize;
}

// Matrix form of p' = p - 2 (dot(n, p) + d) n, which is a true reflection only for a normal of
// unit length. For the plane (0, 1, 0, -2), m[1][1] is -1 and m[3][1] is 4, so height 5 goes to -1
// and height 2 stays in place.
void MirrorReflection::CalculateReflectionMatrix(glm::mat4& m, const glm::vec4& plane) {
    const float a = plane.x, b = plane.y, c = plane.z, d = plane.w;
    // m[column][row]
    m[0][0] = 1 - 2 * a * a;
    m[1][0] = -2 * a * b;
    m[2][0] = -2 * a * c;
    m[3][0] = -2 * a * d;
    m[0][1] = -2 * b * a;
    m[1][1] = 1 - 2 * b * b;
    m[2][1] = -2 * b * c;
    m[3][1] = -2 * b * d;
    m[0][2] = -2 * c * a;
    m[1][2] = -2 * c * b;
    m[2][2] = 1 - 2 * c * c;
    m[3][2] = -2 * c * d;
    m[0][3] = 0;
    m[1][3] = 0;
    m[2][3] = 0;
    m[3][3] = 1;
}

glm::vec4 MirrorReflection::CameraSpacePlane(const Render::Camera& cam, const glm::vec3& pos, const glm::vec3& normal,
                                             float sideSign) const {
    const glm::vec3 offsetPos = pos + normal * m_ClipPlaneOffset;
    const glm::mat4 w = cam.worldToCameraMatrix();
    const glm::vec3 cpos = glm::vec3(w * glm::vec4(offsetPos, 1.0f));
    // The 0 in w keeps the camera's translation out of the direction; the point above needs it and
    // uses 1.
    glm::vec3 cnormal = glm::vec3(w * glm::vec4(normal, 0.0f));
    const float length = glm::length(cnormal);
    // A normal of almost no length becomes zero instead of being divided by a tiny number.
    cnormal = length < 0.00001f ? glm::vec3(0) : cnormal / length;
    cnormal *= sideSign;
    // The last component makes dot(n, p) + w equal 0 for points on the plane.
    return {cnormal, -glm::dot(cpos, cnormal)};
}

void MirrorReflection::ClearReflectionCameras() {
    for (auto& [key, camera] : m_ReflectionCameras) {
        auto object = camera ? camera->gameObject() : nullptr;
        // Objects are destroyed only while an engine exists, but the map and texture are released
        // in either case.
        if (Engine::IsAlive(object) && Engine::Engine::HasCurrent()) Engine::Engine::Current().DestroyImmediate(object);
    }
    m_ReflectionCameras.clear();
    if (m_ReflectionTexture) Render::DestroyAsset(m_ReflectionTexture);
    m_ReflectionTexture.reset();
}

bool MirrorReflection::CheckShouldRenderCamera(const std::shared_ptr<Render::Camera>&) const {
    // The camera passed in is ignored; only the number of stored cameras decides.
    return m_ReflectionCameras.size() < 3;
}

}  // namespace Tamsel
