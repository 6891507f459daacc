/*
 * Exposes the reference room's camera classes to Lua in two stages. At start-up a static
 * initializer adds BindReferenceCamera to the script host's extensions, after the live rig's own
 * binding; the function then declares the classes in the state it is given. Most methods are thin
 * lambdas that forward to the C++ object, and the set-up lookups come from the template shared
 * with the live rig.
 */
#include "room/camerabakbind/BindReferenceCamera.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/script/Binding.h"
#include "platform/script/ValueTypes.h"
#include "room/camerabak/CameraMgr_bak.h"
#include "room/camerabak/CinemachineHideCullingObjects_bak.h"
#include "room/camerabind/BindRoomCamera.h"
#include "room/roles/RoleCtrl_bak.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::CameraBakBind {
namespace {

using HotScripts::AudioRoom_Bak::CameraMgr_bak;
using HotScripts::AudioRoom_Bak::CinemachineHideCullingObjects_bak;
using HotScripts::AudioRoom_Bak::RoleCtrl_bak;
using Script::ClassBuilder;
using CtrlPtr = std::shared_ptr<RoleCtrl_bak>;

// Initialized only for its side effect: the comma expression calls Register() during static
// initialization and then yields true.
[[maybe_unused]] const bool kRegistered = (Register(), true);

}  // namespace

void Register() {
    // The live rig goes first because the lookups and SetCurCM below deal in its CM_Config type.
    CameraBind::Register();
    ScriptRegistrations::AddExtension("reference room camera", BindReferenceCamera);
}

void BindReferenceCamera(lua_State* L, ScriptHolds& /*holds*/) {
    // No methods of its own are added; scripts need the type so that they can pass controllers to
    // the manager's methods.
    ClassBuilder<RoleCtrl_bak> ctrl(L, "Tamsel.HotScripts.AudioRoom_Bak.RoleCtrl_bak");
    ctrl.Base<Engine::Component>();
    Bindings::AsComponent<RoleCtrl_bak>(ctrl);

    ClassBuilder<CameraMgr_bak> mgr(L, "Tamsel.HotScripts.AudioRoom_Bak.CameraMgr_bak");
    // SetUpLookups returns the same builder, so the chain carries on from it. GetBoneTr is called
    // on an instance by scripts, but the lambda ignores that instance and calls the class
    // function.
    CameraBind::SetUpLookups(mgr.Base<Engine::Component>())
        .Method("SetCurCM", [](CameraMgr_bak& m, std::shared_ptr<CM_Config> target,
                               CtrlPtr role) { m.SetCurCM(std::move(target), role); })
        .Method("GetBoneTr",
                [](CameraMgr_bak&, CtrlPtr role, std::string path) { return CameraMgr_bak::GetBoneTr(role, path); })
        .Method("SetUpCamera", [](CameraMgr_bak& m) { m.SetUpCamera(); })
        .Method("UnSetUpCamera", [](CameraMgr_bak& m) { m.UnSetUpCamera(); })
        .Method("SetFoucsOnRole", [](CameraMgr_bak& m, CtrlPtr role) { m.SetFoucsOnRole(role); })
        .Method("SetFouceOnEvent", [](CameraMgr_bak& m) { m.SetFouceOnEvent(); });
    Bindings::AsComponent<CameraMgr_bak>(mgr);

    ClassBuilder<CinemachineHideCullingObjects_bak> hider(
        L, "Tamsel.HotScripts.AudioRoom_Bak.CinemachineHideCullingObjects_bak");
    hider.Base<Engine::Component>()
        .Method("StartCulling", [](CinemachineHideCullingObjects_bak& h,
                                   std::shared_ptr<Engine::GameObject> aim) { h.StartCulling(aim); })
        .Method("StartCullingGroup", [](CinemachineHideCullingObjects_bak& h) { h.StartCullingGroup(); })
        .Method("StopCulling", [](CinemachineHideCullingObjects_bak& h) { h.StopCulling(); })
        .Method("CheckCollisionMultiPos", [](CinemachineHideCullingObjects_bak& h, std::vector<glm::vec3> aims) {
            // The pointer refers to the lambda's own parameter, which lives only until this call
            // returns.
            h.CheckCollisionMultiPos(&aims);
        });
    Bindings::AsComponent<CinemachineHideCullingObjects_bak>(hider);
}

}  // namespace Tamsel::CameraBakBind
