// The script modules the development launcher can enter, by their module ids (the values the
// script host passes to HotScript.EnterModule).
#pragma once

#include <cstdint>

namespace Tamsel::HotScripts {

enum class ModuleTypeDebug : int32_t {
    UserCenter = 0,
    RoleFashion = 1,
    Relation = 2,
    FriendTalk = 3,
    RolePreset = 4,
    HomePage = 5,
    UserCard = 6,
    FashionCreator = 7,
};

}  // namespace Tamsel::HotScripts
