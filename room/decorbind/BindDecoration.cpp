/*
 * Queues a binding function for the music wall during static initialisation; when called with a
 * Lua state, it builds the class there from thin lambdas over the C++ object.
 */
#include "room/decorbind/BindDecoration.h"

#include <string>

#include "platform/script/Binding.h"
#include "room/render/MusicWallCtrl.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::DecorBind {
namespace {

using Script::ClassBuilder;

// The comma expression runs Register for its effect; the stored true only gives the call an
// initialiser to run in.
[[maybe_unused]] const bool kRegistered = (Register(), true);

}  // namespace

void Register() { ScriptRegistrations::AddExtension("music wall", BindDecoration); }

void BindDecoration(lua_State* L, ScriptHolds& /*holds*/) {
    ClassBuilder<MusicWallCtrl> wall(L, "Tamsel.MusicWallCtrl");
    wall.Base<Engine::Component>()
        .Method("SetMusicInfo", [](MusicWallCtrl& w, std::string name) { w.SetMusicInfo(name); })
        .Method("SetPlayState", [](MusicWallCtrl& w, bool isPlaying) { w.SetPlayState(isPlaying); });
    Bindings::AsComponent<MusicWallCtrl>(wall);
}

}  // namespace Tamsel::DecorBind
