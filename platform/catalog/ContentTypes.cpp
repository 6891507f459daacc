#include "platform/catalog/ContentTypes.h"

#include <array>

namespace Tamsel::Catalog {

bool IsKnownContentType(const std::string& type) {
    static const std::array<const char*, 8> kTypes = {"TextAsset",
                                                      "Texture2D",
                                                      "Sprite",
                                                      "GameObject",
                                                      "SceneInstance",
                                                      "ScriptableObject",
                                                      "AnimatorController",
                                                      "ShaderVariantCollection"};
    for (const char* known : kTypes) {
        if (type == known) return true;
    }
    return false;
}

bool ContentTypeMatches(const std::string& requested, const std::string& entryType) {
    if (requested.empty() || requested == entryType) return true;
    // A model entry also gives the model itself (its clips and node names), not an instance.
    return (requested == "Sprite" && entryType == "Texture2D") ||
           (requested == "ModelAsset" && entryType == "GameObject");
}

std::string ContentTypeOfFile(const std::string& fileName) {
    auto endsWith = [&](const char* suffix) { return fileName.ends_with(suffix); };
    if (endsWith(".txt") || endsWith(".json") || endsWith(".csv") || endsWith(".bytes") || endsWith(".lua")) {
        return "TextAsset";
    }
    if (endsWith(".png") || endsWith(".jpg") || endsWith(".jpeg")) return "Texture2D";
    if (endsWith(".template") || endsWith(".glb")) return "GameObject";
    if (endsWith(".asset")) return "ScriptableObject";
    if (endsWith(".scene")) return "SceneInstance";
    if (endsWith(".controller")) return "AnimatorController";
    if (endsWith(".shadervariants")) return "ShaderVariantCollection";
    return {};
}

std::shared_ptr<TextAsset> TextAsset::FromBytes(const std::string& name, const std::string& bytes, std::string&) {
    auto asset = std::make_shared<TextAsset>();
    asset->name_ = name;
    asset->bytes_ = bytes;
    return asset;
}

std::shared_ptr<Sprite> Sprite::FromBytes(const std::string& name, const std::string& bytes, std::string& error) {
    auto texture = Texture2D::FromBytes(name, bytes, error);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name_ = name;
    sprite->texture_ = std::move(texture);
    return sprite;
}

}  // namespace Tamsel::Catalog
