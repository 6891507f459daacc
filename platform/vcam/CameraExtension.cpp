/*
 * Joins an extension to the virtual camera on its object while it is enabled, remembering that
 * camera weakly in attached_ so that removal reaches the same one, or does nothing once it has
 * gone.
 */
#include "platform/vcam/CameraExtension.h"

#include "platform/engine/GameObject.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

CameraExtension::~CameraExtension() {
    if (auto vcam = attached_.lock()) vcam->RemoveExtension(this);
}

std::shared_ptr<VirtualCameraBase> CameraExtension::VirtualCamera() const { return GetComponent<VirtualCameraBase>(); }

void CameraExtension::OnEnable() {
    auto vcam = VirtualCamera();
    attached_ = vcam;
    // The camera is handed a bare pointer, which is why disabling, OnDestroy and the destructor
    // each take it back.
    if (vcam) vcam->AddExtension(this);
}

void CameraExtension::OnDisable() {
    if (auto vcam = attached_.lock()) vcam->RemoveExtension(this);
    attached_.reset();
}

void CameraExtension::OnDestroy() {
    if (auto vcam = attached_.lock()) vcam->RemoveExtension(this);
    attached_.reset();
}

}  // namespace Tamsel::Vcam
