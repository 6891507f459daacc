/*
 * Gives Lua access to SceneMgr and to the Engine::Scene that a load delivers.
 * RegisterSceneMgrBindings hands BindSceneMgr to ScriptRegistrations, and BindSceneMgr builds both
 * classes in the lua_State it receives. The two audio-scene methods pass the script's callback on
 * to SceneMgr and turn the returned load handle into a boolean, so scripts never hold the handle
 * itself.
 */
#include "shell/scenes/SceneMgrBindings.h"

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Scene.h"
#include "platform/script/Binding.h"
#include "platform/script/Callbacks.h"
#include "shell/scenes/SceneMgr.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {
namespace {

using ScenePtr = std::shared_ptr<Engine::Scene>;
using SceneLoaded = std::function<void(bool, ScenePtr)>;
using SceneUnloaded = std::function<void(bool)>;

void BindSceneMgr(lua_State* L, ScriptHolds&) {
    Script::ClassBuilder<Engine::Scene>(L, "Engine.Scene").Getter("name", [](Engine::Scene& s) { return s.name(); });
    Script::ClassBuilder<SceneMgr>(L, "Tamsel.SceneMgr")
        .Base<Engine::Component>()
        .StaticGetter("Instance", [] { return SceneMgr::Instance(); })
        .Getter("curSceneName", [](SceneMgr& m) { return m.curSceneName; })
        .Method("LoadAudioScene",
                [](SceneMgr& m, std::string sceneName, SceneLoaded callback) {
                    // Only the scene is taken out of the SceneInstance for the script. With a nil
                    // callback the load still runs and its result is simply not reported.
                    return m.LoadAudioScene(sceneName, [callback](bool ok, Catalog::SceneInstance scene) {
                        if (callback) callback(ok, scene.Scene);
                    }) != nullptr;
                })
        .Method("UnLoadAudioScene", [](SceneMgr& m, std::string sceneName, SceneUnloaded callback) {
            // With no audio scene loaded this returns false, although the callback has then
            // already been called with true.
            return m.UnLoadAudioScene(sceneName, callback) != nullptr;
        });
}

}  // namespace

void RegisterSceneMgrBindings() {
    // The static's initialiser runs on the first call only, so the extension cannot be added
    // twice.
    static const bool once = [] {
        Script::SignatureOf<void(bool, ScenePtr)>();
        ScriptRegistrations::AddExtension("SceneMgr", BindSceneMgr);
        return true;
    }();
    (void)once;
}

}  // namespace Tamsel
