/*
 * Reads the room's camera set-ups from the catalog and switches their camera objects off when the
 * component awakes. The ReadFields overloads build on each other: the component's reads its five
 * members, and a chair group's begins with the fields of the plain set-up. A set-up holds its
 * camera weakly, so the camera has to be locked and checked before use.
 */
#include "room/camera/AudioRoomCameraCfg.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, CM_Config& c) {
    r.Read("type", c.type);
    r.Read("cm", c.cm);
    r.Read("followTrName", c.followTrName);
    r.Read("lookTrName", c.lookTrName);
    r.Read("isPOV", c.isPOV);
    r.Read("verticalAxisInit", c.verticalAxisInit);
    r.Read("horizontalAxisInit", c.horizontalAxisInit);
}

void ReadFields(Catalog::FieldReader& r, ChairGroup_CM& c) {
    // The cast picks the overload for the base set-up; without it this call would choose its own
    // overload again and recurse without end.
    ReadFields(r, static_cast<CM_Config&>(c));
    r.Read("chairIdxs", c.chairIdxs);
}

void ReadFields(Catalog::FieldReader& r, AudioRoomCameraCfg& c) {
    r.Read("cm_FullView", c.cm_FullView);
    r.Read("cm_FollowLook", c.cm_FollowLook);
    r.Read("cm_RoleDetail", c.cm_RoleDetail);
    r.Read("cm_ChairFollowLook", c.cm_ChairFollowLook);
    r.Read("cm_Foucs_ChairGroup", c.cm_Foucs_ChairGroup);
}

namespace {
const Catalog::RegisterComponent<AudioRoomCameraCfg> kCameraCfg{"AudioRoomCameraCfg"};

void Deactivate(const std::shared_ptr<CM_Config>& config) {
    if (!config) return;
    // A set-up without its camera is skipped.
    if (auto camera = config->cm.lock(); Engine::IsAlive(camera)) camera->gameObject()->SetActive(false);
}
}  // namespace

AudioRoomCameraCfg::~AudioRoomCameraCfg() = default;

void AudioRoomCameraCfg::Awake() {
    Engine::Console::Log("--------------- AudioRoomCameraCfg -------------");
    for (const auto* config : {&cm_FullView, &cm_FollowLook, &cm_RoleDetail, &cm_ChairFollowLook}) Deactivate(*config);
    for (const auto& group : cm_Foucs_ChairGroup) Deactivate(group);
}

std::shared_ptr<AudioRoomCameraCfg> AudioRoomCameraCfg::FindFirst() {
    std::shared_ptr<AudioRoomCameraCfg> found;
    Engine::Engine::Current().ForEachObject([&found](Engine::GameObject& object) {
        found = object.GetComponent<AudioRoomCameraCfg>();
        // The walk goes on while the callback returns true, so it ends at the first object that
        // carries the component; found stays null when none does.
        return !found;
    });
    return found;
}

}  // namespace Tamsel
