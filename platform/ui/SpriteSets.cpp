/*
 * Parses sprite lists from JSON into name-to-sprite maps and holds the two process-wide handlers
 * that supply sets on demand. Both FromBytes functions create an empty set and return it only if
 * Read accepts the bytes. Atlas requests answer through a callback, sprite asset requests through
 * the return value.
 */
#include "platform/ui/SpriteSets.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Tamsel::UI {
namespace {

using nlohmann::json;

// The error text in Read spells this number out, so the two must change together.
constexpr size_t kMaxSprites = 4096;
constexpr double kMaxSide = 16384;

// A function-local static is built on first use, so a handler can be installed even during the
// static initialization of another source file.
SpriteAtlasManager::RequestHandler& AtlasHandler() {
    static SpriteAtlasManager::RequestHandler handler;
    return handler;
}

TextSpriteAssets::RequestHandler& SpriteAssetHandler() {
    static TextSpriteAssets::RequestHandler handler;
    return handler;
}

// Zero is accepted; negative, non-finite and oversized numbers are refused before narrowing to
// float, and out is then left as it was.
bool ReadSide(const json& value, float& out) {
    if (!value.is_number()) return false;
    const double side = value.get<double>();
    if (!std::isfinite(side) || side < 0 || side > kMaxSide) return false;
    out = static_cast<float>(side);
    return true;
}

}  // namespace

std::shared_ptr<const Sprite> SpriteSet::GetSprite(const std::string& spriteName) const {
    auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : it->second;
}

bool SpriteSet::Read(const std::string& name, const std::string& bytes, std::string& error) {
    // The false argument turns parse exceptions off: malformed text yields a discarded value,
    // which the next test catches.
    const json root = json::parse(bytes, nullptr, false);
    if (root.is_discarded() || !root.is_object() || !root.contains("sprites") || !root["sprites"].is_array()) {
        error = name + " is not a JSON object with a sprite list";
        return false;
    }
    const json& list = root["sprites"];
    if (list.size() > kMaxSprites) {
        error = name + " holds more than 4096 sprites";
        return false;
    }
    // Filled aside and moved into the set only after the last item passes, so a failure halfway
    // leaves the earlier contents intact.
    std::map<std::string, std::shared_ptr<const Sprite>> sprites;
    for (const auto& item : list) {
        Sprite sprite;
        const bool named = item.is_object() && item.contains("name") && item["name"].is_string();
        if (!named) {
            error = name + " has a sprite without a name";
            return false;
        }
        sprite.name = item["name"].get<std::string>();
        // A missing size means 0 by 0. Calling value() on anything but an object throws, which the
        // name check above has ruled out.
        const json size = item.value("size", json::array({0, 0}));
        if (!size.is_array() || size.size() != 2 || !ReadSide(size[0], sprite.size.x) ||
            !ReadSide(size[1], sprite.size.y)) {
            error = name + ": sprite " + sprite.name + " has an invalid size";
            return false;
        }
        // Copied first because the sprite is moved from in the same call that uses the key, and
        // the duplicate message still needs the name afterwards.
        const std::string key = sprite.name;
        if (!sprites.emplace(key, std::make_shared<const Sprite>(std::move(sprite))).second) {
            error = name + ": sprite " + key + " is listed twice";
            return false;
        }
    }
    name_ = name;
    sprites_ = std::move(sprites);
    return true;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromBytes(const std::string& name, const std::string& bytes,
                                                    std::string& error) {
    auto atlas = std::make_shared<SpriteAtlas>();
    return atlas->Read(name, bytes, error) ? atlas : nullptr;
}

std::shared_ptr<TextSpriteAsset> TextSpriteAsset::FromBytes(const std::string& name, const std::string& bytes,
                                                            std::string& error) {
    auto asset = std::make_shared<TextSpriteAsset>();
    return asset->Read(name, bytes, error) ? asset : nullptr;
}

void SpriteAtlasManager::set_atlasRequested(RequestHandler handler) { AtlasHandler() = std::move(handler); }
bool SpriteAtlasManager::hasHandler() { return static_cast<bool>(AtlasHandler()); }

bool SpriteAtlasManager::RequestAtlas(const std::string& tag, AtlasCallback callback) {
    // The call runs on a copy, so a handler that installs another one while running does not
    // destroy itself. Without a handler the callback is dropped uncalled.
    const auto handler = AtlasHandler();
    if (!handler) return false;
    handler(tag, std::move(callback));
    return true;
}

void TextSpriteAssets::set_OnSpriteAssetRequest(RequestHandler handler) { SpriteAssetHandler() = std::move(handler); }
bool TextSpriteAssets::hasHandler() { return static_cast<bool>(SpriteAssetHandler()); }

std::shared_ptr<TextSpriteAsset> TextSpriteAssets::RequestSpriteAsset(int hashCode, const std::string& name) {
    const auto handler = SpriteAssetHandler();
    return handler ? handler(hashCode, name) : nullptr;
}

}  // namespace Tamsel::UI
