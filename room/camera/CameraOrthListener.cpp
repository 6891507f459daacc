/*
 * Switches a global shader keyword with the projection of the camera on the same object. Start
 * sets it once from the current projection, Update sets it again only when the projection differs
 * from the one kept in isPreOrth, and OnDestroy clears it.
 */
#include "room/camera/CameraOrthListener.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/render/Shader.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader&, CameraOrthListener&) {}

namespace {
const Catalog::RegisterComponent<CameraOrthListener> kOrthListener{"CameraOrthListener"};
}  // namespace

CameraOrthListener::~CameraOrthListener() = default;

void CameraOrthListener::Start() {
    auto own = GetComponent<Render::Camera>();
    camera = own;
    if (!own) {
        // With no camera to watch, disabling the component keeps Update from running.
        set_enabled(false);
        return;
    }
    isPreOrth = own->orthographic;
    RefreshState();
}

void CameraOrthListener::Update() {
    auto own = camera.lock();
    if (!own || own->orthographic == isPreOrth) return;
    isPreOrth = own->orthographic;
    RefreshState();
}

void CameraOrthListener::RefreshState() {
    if (isPreOrth) {
        Render::Shader::EnableKeyword(kKeyword);
    } else {
        Render::Shader::DisableKeyword(kKeyword);
    }
}

void CameraOrthListener::OnDestroy() { Render::Shader::DisableKeyword(kKeyword); }

}  // namespace Tamsel
