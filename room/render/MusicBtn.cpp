/*
 * Re-poses the button after each late step of the trigger it derives from, reading the camera's
 * rotation, distance and field of view. Awake hooks OnClick to the trigger's short-click event.
 */
#include "room/render/MusicBtn.h"

#include <cmath>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, MusicBtn& c) {
    r.Read("initScale", c.initScale);
    r.Read("mainCam", c.mainCam);
}

namespace {
const Catalog::RegisterComponent<MusicBtn> kMusicBtn{"MusicBtn"};
// The degree-to-radian factor as the button has always used it (a little under pi / 180).
constexpr float kDegToRad = 0.01745f;
}  // namespace

MusicBtn::~MusicBtn() = default;

void MusicBtn::Awake() { onShortClickEvent = Common::Action(this, &MusicBtn::OnClick, "OnClick"); }

void MusicBtn::LateUpdate() {
    EventTrigger3D::LateUpdate();
    KeepColliderSizeWithCamera();
}

void MusicBtn::KeepColliderSizeWithCamera() {
    // The weak pointer does not keep the camera alive, so a lost one is replaced here on the next
    // frame.
    if (!Engine::IsAlive(mainCam)) mainCam = Render::Camera::main();
    auto cam = mainCam.lock();
    if (!Engine::IsAlive(cam)) return;
    auto camObject = cam->gameObject();
    auto self = gameObject();
    if (!camObject || !self) return;
    auto& transform = self->transform();
    transform.set_rotation(camObject->transform().rotation());
    const float distance = glm::distance(camObject->transform().position(), transform.position());
    // The tangent gives half the view height at distance 1, so the apparent size stays constant.
    // At distance 10, a 60 degree view and initScale 0.15, the scale is about 10 x 0.577 x 0.15 =
    // 0.87.
    const float scale = distance * std::tan(cam->fieldOfView * 0.5f * kDegToRad) * initScale;
    transform.set_localScale(glm::vec3(scale));
}

void MusicBtn::OnClick() { Engine::Console::Log("@@@点击了 Music btn!"); }

}  // namespace Tamsel
