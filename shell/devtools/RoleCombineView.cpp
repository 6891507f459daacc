/*
 * Lets a user inspect a role by moving a camera along z and turning or shifting the role's
 * transforms. Starting poses are recorded once, and Init and the face toggle restore from them.
 * Each frame zooms first, then does one of turning, panning or key handling, with drags measured
 * from the last stored mouse position.
 */
#include "shell/devtools/RoleCombineView.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/InputAxes.h"
#include "platform/engine/Keyboard.h"
#include "platform/engine/Mouse.h"
#include "platform/engine/Time.h"

namespace Tamsel::Editor {
namespace {

using Engine::KeyCode;
using Engine::Keyboard;
using Engine::Mouse;

constexpr int kLeft = 0;
constexpr int kRight = 1;
constexpr int kMiddle = 2;

// A held pointer can outlive its game object, so a null test alone is not enough.
bool Alive(const RoleCombineView::TransformPtr& t) { return t && t->gameObject().IsAlive(); }

}  // namespace

bool RoleCombineView::Ready() const {
    return Alive(camTran) && Alive(roleTransOutX) && Alive(roleTransInY) && Alive(moveTrans);
}

void RoleCombineView::Start() { RecordInitial(); }

void RoleCombineView::RecordInitial() {
    if (!Ready()) return;
    initCamPos = camTran->position();
    initRotX = roleTransOutX->rotation();
    initLocalRotY = roleTransInY->localRotation();
    initLocalMovePos = moveTrans->localPosition();
    recorded_ = true;
}

// Relies on recorded poses; Update records them before Keys can call this.
void RoleCombineView::Init() {
    if (!Ready()) return;
    camTran->set_position(initCamPos);
    roleTransOutX->set_rotation(initRotX);
    roleTransInY->set_localRotation(initLocalRotY);
    moveTrans->set_localPosition(initLocalMovePos);
}

void RoleCombineView::Update() {
    if (!Ready()) return;
    if (!recorded_) RecordInitial();  // the transforms were set after the first run
    const glm::vec3 mouse = Mouse::mousePosition();
    // Starting a drag from the current position makes its first delta zero, so the view does not
    // jump.
    if (Mouse::GetMouseButtonDown(kLeft) || Mouse::GetMouseButtonDown(kRight) || Mouse::GetMouseButtonDown(kMiddle))
        prePos = mouse;
    Zoom(Engine::InputAxes::GetAxis("Mouse ScrollWheel"));
    if (Mouse::GetMouseButton(kRight)) {
        Turn(mouse);
    } else if ((Keyboard::GetKey(KeyCode::LeftShift) && Mouse::GetMouseButton(kLeft)) ||
               Mouse::GetMouseButton(kMiddle)) {
        Pan(mouse);
    } else {
        Keys();
    }
}

void RoleCombineView::Zoom(float wheel) {
    if (wheel == 0.0f) return;
    glm::vec3 position = camTran->position();
    // Wheel up lowers z: from 3, a wheel of 0.1 at speed 5 gives 2.5, if within the limits.
    // std::clamp needs minDist to be no greater than maxDist.
    position.z = std::clamp(position.z - wheel * camMoveSpeed, minDist, maxDist);
    camTran->set_position(position);
}

void RoleCombineView::Turn(const glm::vec3& mouse) {
    const glm::vec3 delta = mouse - prePos;
    roleTransInY->Rotate(glm::vec3(0, -delta.x * rotXSpeed, 0), Engine::Space::Self);
    roleTransOutX->Rotate(glm::vec3(-delta.y * rotYSpeed, 0, 0), Engine::Space::Self);
    prePos = mouse;
}

void RoleCombineView::Pan(const glm::vec3& mouse) {
    const glm::vec3 delta = mouse - prePos;
    // Scales panning with camera distance: z 2 with maxDist 4 gives 0.5, so a closer camera pans
    // more slowly.
    const float k = camTran->position().z / maxDist;
    const float t = Engine::Time::smoothDeltaTime();
    moveTrans->Translate(glm::vec3(-k * delta.x * moveXSpeed * t, k * delta.y * moveXSpeed * t, 0),
                         Engine::Space::World);
    prePos = mouse;
}

void RoleCombineView::Keys() {
    if (Keyboard::GetKeyDown(KeyCode::R)) {
        Init();
        // Init leaves the face view, so the flag must follow or the next Space would take the
        // wrong branch.
        isFace = false;
    } else if (Keyboard::GetKeyDown(KeyCode::F)) {
        glm::vec3 local = moveTrans->localPosition();
        local.x = 0;
        local.z = 0;
        moveTrans->set_localPosition(local);
    } else if (Keyboard::GetKeyDown(KeyCode::Space)) {
        ToggleFace();
    }
}

// Both directions start from the recorded tilt and offset, but roleTransInY keeps its turn.
void RoleCombineView::ToggleFace() {
    roleTransOutX->set_rotation(initRotX);
    moveTrans->set_localPosition(initLocalMovePos);
    if (!isFace) {
        glm::vec3 camera = camTran->position();
        // Set without clamping; the next wheel movement brings z within minDist and maxDist.
        camera.z = 0.5f;
        camTran->set_position(camera);
        glm::vec3 local = moveTrans->localPosition();
        local.y = -1.553f;
        moveTrans->set_localPosition(local);
        isFace = true;
    } else {
        camTran->set_position(initCamPos);
        isFace = false;
    }
}

}  // namespace Tamsel::Editor
