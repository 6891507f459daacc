/*
 * Registers the avatar component for content and gives readers the role manager's avatar list
 * without tying them to its concrete class.
 */
#include "room/roles/RoleCtrl_bak.h"

#include "platform/catalog/ComponentRegistry.h"
#include "room/logic/BaseGameManager_bak.h"

namespace Tamsel::HotScripts::AudioRoom_Bak {
void ReadFields(Catalog::FieldReader&, RoleCtrl_bak&) {}  // the record is bound at run time

namespace {
const Catalog::RegisterComponent<RoleCtrl_bak> kRoleCtrl{"RoleCtrl_bak"};
}  // namespace

RoleCtrl_bak::~RoleCtrl_bak() = default;

RoleCtrlList_bak::~RoleCtrlList_bak() = default;

const RoleCtrlList_bak* RoleCtrlList_bak::Registered() {
    // Casts across to the list interface, giving null if the manager lacks it. The result owns
    // nothing.
    return dynamic_cast<const RoleCtrlList_bak*>(BaseGameManager_bak::FindByName(kRoleMgrFullName).get());
}

}  // namespace Tamsel::HotScripts::AudioRoom_Bak
