/*
 * Turns scene names and JSON requests into loading and unloading script modules through
 * ILRuntimeMgr, and loads an additive audio scene through ResManager. Named scenes replace each
 * other: curSceneName records which module the next LoadScene must unload. LoadRoleInfo works
 * apart from that record and passes its settings through the static fields of UserNetData, written
 * before the module is loaded. Unused assets and garbage are freed after an unload.
 */
#include "shell/scenes/SceneMgr.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "bridge/TamselCallInfo.h"
#include "bridge/UserNetData.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/ColorUtility.h"
#include "shell/scripthost/ILRuntimeMgr.h"

namespace Tamsel {
namespace {

using StringMap = std::map<std::string, std::string>;

// A JSON object whose values are all texts.
StringMap ParseTextMap(const std::string& config) {
    // Parsing with exceptions off gives a discarded value for malformed text, which is no object
    // either, so both cases end in the same throw.
    const auto json = nlohmann::json::parse(config, nullptr, false);
    if (!json.is_object()) throw std::invalid_argument("SceneMgr.LoadRoleInfo: the request is not a JSON object");
    StringMap map;
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) throw std::invalid_argument("SceneMgr.LoadRoleInfo: " + key + " is not a text");
        map[key] = value.get<std::string>();
    }
    return map;
}

const std::string& Required(const StringMap& map, const char* key) {
    const auto it = map.find(key);
    if (it == map.end()) throw std::out_of_range(std::string("The given key '") + key + "' was not present.");
    return it->second;
}

// An integer text (white space around it and a sign allowed) in the range of T.
template <class T>
T ParseInteger(const std::string& text) {
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    const size_t digits = at;
    // Magnitudes up to the type's lowest value, which is one more than its highest.
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    uint64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        value = value * 10 + static_cast<uint64_t>(text[at] - '0');
        if (value > limit) throw std::invalid_argument("Value was either too large or too small: " + text);
    }
    const size_t end = at;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    // Refuses a text without digits, such as "" or "+", and one with something left over, such as
    // "12a" or "1 2".
    if (end == digits || at != text.size()) {
        throw std::invalid_argument("Input string was not in a correct format: \"" + text + "\"");
    }
    if (!negative) return static_cast<T>(value);
    // The lowest value is returned directly because its magnitude does not fit the signed type;
    // for int64_t, negating it would overflow. For int32_t, "-2147483648" reaches the limit
    // 2147483648 and takes this branch, while "-5" is negated.
    return value == limit ? std::numeric_limits<T>::min() : static_cast<T>(-static_cast<int64_t>(value));
}

}  // namespace

const std::map<std::string, int>& SceneMgr::sceneDict() {
    static const std::map<std::string, int> dict = {
        {"role", 1}, {"friend", 2}, {"friendtalk", 3}, {"rolepreset", 4}, {"homepage", 5}, {"usercard", 6}, {"ugc", 7},
    };
    return dict;
}

bool SceneMgr::ContainScene(const std::string& sceneName) { return sceneDict().contains(sceneName); }

void SceneMgr::FreeUnused() {
    Engine::Application::UnloadUnusedAssets();
    Engine::Application::CollectGarbage();
}

void SceneMgr::LoadScene(const std::string& sceneName) {
    // An empty curSceneName is not in the dictionary, so nothing is unloaded then. Asking for the
    // current scene again unloads its module and loads it anew.
    if (const auto it = sceneDict().find(curSceneName); it != sceneDict().end()) {
        ILRuntimeMgr::Instance()->UnloadModule(it->second);
        FreeUnused();
    }
    // Cleared before the new name is looked up, so an unknown name leaves no scene current, with
    // the old module already unloaded.
    curSceneName = "";
    if (const auto it = sceneDict().find(sceneName); it != sceneDict().end()) {
        ILRuntimeMgr::Instance()->LoadModule(it->second);
        curSceneName = sceneName;
    }
}

void SceneMgr::LoadRoleInfo(const std::string& config) {
    const StringMap map = ParseTextMap(config);
    // Any integer other than 1 means unload; the other keys are then not read, so such a request
    // may leave them out.
    if (ParseInteger<int32_t>(Required(map, TamselCallInfo::kShowRoleInfoConfigsKey_Show)) != 1) {
        ILRuntimeMgr::Instance()->UnloadModule(kUserCenterModule);
        FreeUnused();
        return;
    }
    UserNetData::userCenterUid = ParseInteger<int64_t>(Required(map, TamselCallInfo::kShowRoleInfoConfigsKey_Uid));
    UserNetData::userCenterMode = ParseInteger<int32_t>(Required(map, TamselCallInfo::kShowRoleInfoConfigsKey_Type));
    // The colour is optional: without it, or with one that cannot be parsed, the previous
    // userCenterBgColor stays and the module still loads.
    if (const auto it = map.find(TamselCallInfo::kShowRoleInfoConfigsKey_BgColor); it != map.end()) {
        if (const auto color = Engine::ColorUtility::TryParseHtmlString(it->second)) {
            UserNetData::userCenterBgColor = {color->r, color->g, color->b, color->a};
        } else {
            Common::UnityLogHelper::Error("ERROR::SceneMgr::LoadRoleInfo parse html color error!");
        }
    }
    ILRuntimeMgr::Instance()->LoadModule(kUserCenterModule);
}

SceneMgr::SceneHandle SceneMgr::LoadAudioScene(const std::string& sceneName,
                                               Common::ResManager::SceneCallback callback) {
    audioScene =
        Common::ResManager::Instance().LoadSceneAsync(sceneName, Engine::LoadSceneMode::Additive, std::move(callback));
    return audioScene;
}

SceneMgr::SceneHandle SceneMgr::UnLoadAudioScene(const std::string&, std::function<void(bool)> callback) {
    // Nothing to unload counts as success: the callback runs before this returns, and there is no
    // handle to wait on.
    if (!audioScene) {
        if (callback) callback(true);
        return nullptr;
    }
    auto handle = Common::ResManager::Instance().UnLoadSceneAsync(
        audioScene, Catalog::UnloadSceneOptions::UnloadAllEmbeddedSceneObjects, true,
        [callback = std::move(callback)](bool succeeded) {
            FreeUnused();
            if (callback) callback(succeeded);
        });
    // Cleared at the request and not at its completion, so a second call takes the early return
    // above instead of unloading the same handle twice.
    audioScene = nullptr;
    return handle;
}

}  // namespace Tamsel
