// Sets of sprites that are bound late, when something first needs them:
//   - SpriteAtlas: an atlas whose images are requested by tag through SpriteAtlasManager when
//     a sprite of it is first shown;
//   - TextSpriteAsset: the inline sprites of rich-text labels ("<sprite name=...>"), requested
//     by name through TextSpriteAssets when a label names an asset it does not have.
// As content, both are JSON: {"sprites": [{"name": "smile", "size": [32, 32]}, ...]} (names
// unique texts, sizes two numbers from 0 to 16384, at most 4096 sprites).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Assets.h"

namespace Tamsel::UI {

class SpriteSet {
public:
    const std::string& name() const { return name_; }
    // The sprite of that name, or none.
    std::shared_ptr<const Sprite> GetSprite(const std::string& spriteName) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

protected:
    // Reads the JSON form; on failure the set is untouched and `error` says why.
    bool Read(const std::string& name, const std::string& bytes, std::string& error);

private:
    std::string name_;
    std::map<std::string, std::shared_ptr<const Sprite>> sprites_;
};

class SpriteAtlas : public SpriteSet {
public:
    static constexpr const char* kTypeName = "SpriteAtlas";
    static std::shared_ptr<SpriteAtlas> FromBytes(const std::string& name, const std::string& bytes,
                                                  std::string& error);
};

class TextSpriteAsset : public SpriteSet {
public:
    static constexpr const char* kTypeName = "TextSpriteAsset";
    static std::shared_ptr<TextSpriteAsset> FromBytes(const std::string& name, const std::string& bytes,
                                                      std::string& error);
};

// The engine's late binding of atlases: one handler serves every request.
class SpriteAtlasManager {
public:
    using AtlasCallback = std::function<void(std::shared_ptr<SpriteAtlas>)>;
    using RequestHandler = std::function<void(const std::string& tag, AtlasCallback callback)>;

    static void set_atlasRequested(RequestHandler handler);
    static bool hasHandler();
    // Asks the handler for the atlas of this tag; it calls back when it has the atlas (or
    // never). False when no handler is installed.
    static bool RequestAtlas(const std::string& tag, AtlasCallback callback);
};

// The rich-text labels' requests for sprite assets they do not have: one handler answers
// each at once, with the asset or none.
class TextSpriteAssets {
public:
    using RequestHandler = std::function<std::shared_ptr<TextSpriteAsset>(int hashCode, const std::string& name)>;

    static void set_OnSpriteAssetRequest(RequestHandler handler);
    static bool hasHandler();
    // None when no handler is installed or it has no such asset.
    static std::shared_ptr<TextSpriteAsset> RequestSpriteAsset(int hashCode, const std::string& name);
};

}  // namespace Tamsel::UI
