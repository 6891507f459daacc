// The engine start-up hooks that need no scene object. Before the first scene loads, the
// providers of late-bound sprite atlases and of rich-text sprite assets are installed; both
// load through the content loader. After the first scene has loaded, the render pipeline's
// run-time debug interface is switched off.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/SpriteSets.h"

namespace Tamsel {

class ApplicationInitializer {
public:
    ApplicationInitializer() = delete;

    // The content folder of the rich-text sprite assets.
    static constexpr const char* kSpriteAssetFolder = "Assets/UI_TMP/SpriteAssets/";

    static void InitializeAtlasRequest();
    static void InitializeAfterSceneLoad();

    // Loads "Assets/UI_Atlas/<tag>.spriteatlas" and hands it to the callback once it has
    // arrived; a failed load never calls it.
    static void SpriteAtlasManager_atlasRequested(const std::string& tag,
                                                  UI::SpriteAtlasManager::AtlasCallback callback);
    // Loads the sprite asset named by the label and blocks until the load has ended: the
    // asset, or none when it failed.
    static std::shared_ptr<UI::TextSpriteAsset> TextMeshProUGUI_OnSpriteAssetRequest(int hashCode,
                                                                                     const std::string& name);

    static std::string AtlasAddress(const std::string& tag);
    // The name cut at its first "}", every "{" removed; then the folder and ".asset" around it.
    static std::string SpriteAssetAddress(const std::string& name);
};

}  // namespace Tamsel
