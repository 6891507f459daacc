/*
 * Implements the record's setters, which do more than store: state changes may raise the shared
 * OnImportantAction callback, and avatar changes set a refresh flag.
 */
#include "room/data/RoleData.h"

#include <utility>

#include "platform/engine/Time.h"

namespace Tamsel::HotScripts::AudioRoom {

std::function<void(const std::shared_ptr<RoleData>&)> RoleData::OnImportantAction;
std::shared_ptr<RoleData> RoleData::Self;

void RoleData::ActState(RoleActState value) {
    actState = value;
    bool important = value == RoleActState::SendingGift_Start || value == RoleActState::SendingGift_Looping ||
                     value == RoleActState::ReceiveGift;
    // Locking the weak reference gives null for a record not owned by a shared_ptr, where
    // shared_from_this would throw.
    if (important && OnImportantAction) OnImportantAction(weak_from_this().lock());
}

void RoleData::SpeechState(RoleSpeechState value) {
    speechState = value;
    // A start at time 10 counts until 13, so a stop at 11 still raises the callback below, but one
    // at 14 does not.
    if (value == RoleSpeechState::SPEECHING) speechingStopTime = Engine::Time::time() + 3.0f;
    if (IsRealSpeeching() && OnImportantAction) OnImportantAction(weak_from_this().lock());
}

bool RoleData::IsRealSpeeching() const {
    // Missing user or room status counts as not muted.
    bool muted = userBase && userBase->roomStatus() && userBase->roomStatus()->mute();
    return speechingStopTime > Engine::Time::time() && !muted;
}

void RoleData::RoleAvatarData(std::shared_ptr<tamsel::PellixAvatar> value) {
    roleAvatarData = std::move(value);
    NeedRefreshRoleAvatar = true;
}

void RoleData::RoleAvatarCDNData(std::string value) {
    roleAvatarCDNData = std::move(value);
    NeedRefreshCDNData = true;
}

}  // namespace Tamsel::HotScripts::AudioRoom
