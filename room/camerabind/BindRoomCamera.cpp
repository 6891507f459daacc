/*
 * Exposes the live room camera rig to Lua: the set-up records, the manager, the hider's shared
 * role list, the virtual head rig and two number tables. A static initializer adds BindRoomCamera
 * to the script host's extensions, and the function then declares everything in the state it is
 * given. Values from scripts pass through the small helpers above it where a plain forward is not
 * enough, as with the correction mode and the role list.
 */
#include "room/camerabind/BindRoomCamera.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/script/Binding.h"
#include "platform/script/ValueTypes.h"
#include "room/camera/CameraMgr.h"
#include "room/camera/CharacterVirtualHeadRig.h"
#include "room/camera/CinemachineHideCullingObjects.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::CameraBind {
namespace {

using Script::ClassBuilder;
using TransformPtr = std::shared_ptr<Engine::Transform>;

// Turns a script's number into the enum. A plain cast would accept any integer, so a number
// matching neither enumerator throws; 7 gives "no CorrectionMode 7".
CorrectionMode Mode(int mode) {
    if (mode != static_cast<int>(CorrectionMode::Time) && mode != static_cast<int>(CorrectionMode::Speed))
        throw std::invalid_argument("no CorrectionMode " + std::to_string(mode));
    return static_cast<CorrectionMode>(mode);
}

// Assigns through the reference, so the one shared list keeps its identity and only its contents
// change. An empty vector clears it.
void ReplaceRoles(const std::vector<TransformPtr>& roles) {
    auto& list = CinemachineHideCullingObjects::ShouldCullOffTransforms();
    list.assign(roles.begin(), roles.end());
}

[[maybe_unused]] const bool kRegistered = (Register(), true);

}  // namespace

void Register() { ScriptRegistrations::AddExtension("room camera", BindRoomCamera); }

void BindRoomCamera(lua_State* L, ScriptHolds& /*holds*/) {
    // Only getters are registered, so this binding lets scripts read a set-up's fields but not
    // assign them.
    ClassBuilder<CM_Config>(L, "Tamsel.CM_Config")
        .Getter("type", [](CM_Config& c) { return c.type; })
        .Getter("followTrName", [](CM_Config& c) { return c.followTrName; })
        .Getter("lookTrName", [](CM_Config& c) { return c.lookTrName; })
        .Getter("isPOV", [](CM_Config& c) { return c.isPOV; })
        .Getter("verticalAxisInit", [](CM_Config& c) { return c.verticalAxisInit; })
        .Getter("horizontalAxisInit", [](CM_Config& c) { return c.horizontalAxisInit; })
        .Getter("targetGO", [](CM_Config& c) {
            // The set-up does not own its target. An expired reference locks to null, and an
            // object that is still referenced but no longer alive is also turned into null.
            auto target = c.targetGO.lock();
            return Engine::IsAlive(target) ? target : nullptr;
        });
    // The two chair set-ups name CM_Config as their base, which is declared just before them.
    ClassBuilder<Chair_CM>(L, "Tamsel.Chair_CM").Base<CM_Config>().Getter("chairIdx", [](Chair_CM& c) {
        return c.chairIdx;
    });
    ClassBuilder<ChairGroup_CM>(L, "Tamsel.ChairGroup_CM").Base<CM_Config>().Getter("chairIdxs", [](ChairGroup_CM& c) {
        return c.chairIdxs;
    });

    ClassBuilder<CameraMgr> mgr(L, "Tamsel.CameraMgr");
    SetUpLookups(mgr.Base<Engine::Component>())
        .Method("SetCurCM", [](CameraMgr& m, std::shared_ptr<CM_Config> target, TransformPtr role, bool forceSet) {
            m.SetCurCM(std::move(target), role, forceSet);
        });
    Bindings::AsComponent<CameraMgr>(mgr);

    // Reading and writing take different routes: the getter returns what LiveCullOffTransforms()
    // gives, while the setter replaces the stored list. Both are static, so scripts need no hider
    // instance.
    ClassBuilder<CinemachineHideCullingObjects>(L, "Tamsel.CinemachineHideCullingObjects")
        .Base<Engine::Component>()
        .StaticGetter("ShouldCullOffTransforms", [] { return CinemachineHideCullingObjects::LiveCullOffTransforms(); })
        .StaticSetter("ShouldCullOffTransforms", [](std::vector<TransformPtr> roles) { ReplaceRoles(roles); });

    ClassBuilder<CharacterVirtualHeadRig> rig(L, "Tamsel.CharacterVirtualHeadRig");
    // The mode arrives as a plain number. Mode() is evaluated before Init is entered, so a bad
    // number throws and leaves the rig untouched.
    rig.Base<Engine::Component>().Method(
        "Init", [](CharacterVirtualHeadRig& r, TransformPtr root, TransformPtr realHead, glm::vec3 offset, int mode,
                   float factor) { r.Init(root, realHead, offset, Mode(mode), factor); });
    Bindings::AsComponent<CharacterVirtualHeadRig>(rig);

    // The numbers are written out by hand, so a change to the C++ enum must be repeated here.
    Bindings::NumberTable(
        L, "Tamsel.CMType",
        {{"FullView", 0}, {"FollowLook", 1}, {"RoleDetail", 2}, {"ChairFollowLook", 3}, {"Foucs_ChairGroup", 4}});
    // Scripts pass these numbers back to Init, where Mode() compares them with the enum, so the
    // two must agree.
    Bindings::NumberTable(L, "Tamsel.CorrectionMode", {{"Time", 0}, {"Speed", 1}});
}

}  // namespace Tamsel::CameraBind
