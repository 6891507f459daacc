/*
 * Answers the engine's requests for sprite atlases and the text system's requests for sprite
 * assets by turning the requested name into a content address and loading it through ResManager.
 * InitializeAtlasRequest must have installed the two static handlers before such requests can
 * arrive here. Atlases load asynchronously and are delivered by callback, while sprite assets are
 * waited for.
 */
#include "shell/startup/ApplicationInitializer.h"

#include <algorithm>

#include "core/content/ResManager.h"
#include "platform/engine/Console.h"
#include "shell/startup/EngineSettingStubs.h"

namespace Tamsel {

void ApplicationInitializer::InitializeAtlasRequest() {
    UI::SpriteAtlasManager::set_atlasRequested(&SpriteAtlasManager_atlasRequested);
    UI::TextSpriteAssets::set_OnSpriteAssetRequest(&TextMeshProUGUI_OnSpriteAssetRequest);
}

void ApplicationInitializer::InitializeAfterSceneLoad() { RenderPipelineDebugStub::enableRuntimeUI = false; }

std::string ApplicationInitializer::AtlasAddress(const std::string& tag) {
    return "Assets/UI_Atlas/" + tag + ".spriteatlas";
}

std::string ApplicationInitializer::SpriteAssetAddress(const std::string& name) {
    // "{smile}x" is cut to "{smile" and becomes "smile", giving
    // "Assets/UI_TMP/SpriteAssets/smile.asset". A name without "}" is kept to its end, because
    // substr takes npos as no limit.
    std::string cut = name.substr(0, name.find('}'));
    std::erase(cut, '{');
    return kSpriteAssetFolder + cut + ".asset";
}

void ApplicationInitializer::SpriteAtlasManager_atlasRequested(const std::string& tag,
                                                               UI::SpriteAtlasManager::AtlasCallback callback) {
    const std::string address = AtlasAddress(tag);
    Engine::Console::Log("Request Atlas: " + address);
    // Only the engine's callback is kept until the load completes; a failure is logged by
    // the loader and the engine is never called back.
    Common::ResManager::Instance().LoadAssetAsync<UI::SpriteAtlas>(
        address, [callback = std::move(callback)](std::shared_ptr<UI::SpriteAtlas> atlas) {
            if (callback) callback(std::move(atlas));
        });
}

std::shared_ptr<UI::TextSpriteAsset> ApplicationInitializer::TextMeshProUGUI_OnSpriteAssetRequest(
    int, const std::string& name) {
    const std::string address = SpriteAssetAddress(name);
    Engine::Console::Log("Request SpriteAsset: " + address);
    auto handle = Common::ResManager::Instance().LoadAssetAsync<UI::TextSpriteAsset>(address);
    // The caller needs the asset as the return value, so the load has to finish here. The hash
    // code is ignored; the name alone decides the address.
    handle->OpHandle()->WaitForCompletion();
    return handle->IsSuccess() ? handle->OpHandle()->Result() : nullptr;
}

}  // namespace Tamsel
