// Scene modules: the host names a scene ("role", "friend" ...) or asks for a user's centre,
// and SceneMgr turns that into the scripts' module calls: it leaves the module of the current
// scene (HotScript.ExitModule), frees what nothing uses any more, and enters the module of the
// new scene (HotScript.EnterModule). It also loads the audio-room scene on top of the current
// one and unloads it again for the scripts. Main thread only.
//
//   SceneMgr::Instance()->LoadScene("friend");   // exit the current module, enter 2
//   SceneMgr::Instance()->LoadRoleInfo(R"({"kShowRoleInfoConfigsKey_Show":"1", ...})");
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/content/LoadHandle.h"
#include "core/content/ResManager.h"
#include "core/singleton/MonoSingleton.h"
#include "platform/catalog/ContentTypes.h"

namespace Tamsel {

class SceneMgr : public Common::MonoSingleton<SceneMgr> {
public:
    using SceneHandle = std::shared_ptr<Common::LoadHandle<Catalog::SceneInstance>>;

    // The user centre's module id; no scene name leads to it.
    static constexpr int kUserCenterModule = 0;

    // Host scene name of the module the scripts are in; "" when none.
    std::string curSceneName;
    // Host scene names to module ids, in table order of ids.
    static const std::map<std::string, int>& sceneDict();
    // The audio-room scene loaded on top, or none.
    SceneHandle audioScene;

    static bool ContainScene(const std::string& sceneName);
    // Leaves the current scene's module (then frees unused assets and collects garbage) and
    // enters the named scene's module; a name outside the table only leaves.
    void LoadScene(const std::string& sceneName);
    // A JSON object of texts: "kShowRoleInfoConfigsKey_Show" "1" enters the user centre for
    // the uid and type (and optional background colour) it names; any other show value leaves
    // it. Throws std::out_of_range for a missing key and std::invalid_argument for a value
    // that is not an integer text (the centre is then not entered).
    void LoadRoleInfo(const std::string& config);
    // Loads the scene at the content address on top of the loaded scenes and keeps its handle
    // (a second load replaces the kept handle; the first scene stays loaded).
    SceneHandle LoadAudioScene(const std::string& sceneName, Common::ResManager::SceneCallback callback);
    // Unloads the kept audio scene; none loaded: callback(true) at once and no handle.
    SceneHandle UnLoadAudioScene(const std::string& sceneName, std::function<void(bool)> callback);

private:
    // Frees the previous screen's memory before the next one loads.
    static void FreeUnused();
};

}  // namespace Tamsel
