/*
 * Holds the tables that tie content to type names, one of accepted types and one of file
 * extensions, and makes text and sprite assets from bytes. A file's type comes from its name
 * alone, without a look at its content. Lookups then compare type names, and some entries also
 * answer requests for another type.
 */
#include "platform/catalog/ContentTypes.h"

#include <array>

namespace Tamsel::Catalog {

// An exact match with case. ModelAsset is not in the list, though ContentTypeMatches accepts it as
// a request, and an empty name is not known either.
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
    // The extra matches below go one way: a Sprite request takes a Texture2D entry, but a
    // Texture2D request does not take a Sprite entry.
    if (requested.empty() || requested == entryType) return true;
    // A model entry also gives the model itself (its clips and node names), not an instance.
    return (requested == "Sprite" && entryType == "Texture2D") ||
           (requested == "ModelAsset" && entryType == "GameObject");
}

namespace {

struct ExtensionType {
    const char* extension;
    const char* type;
};

// The extensions of content files and their content types.
constexpr ExtensionType kExtensionTypes[] = {
    {".txt", "TextAsset"},
    {".json", "TextAsset"},
    {".csv", "TextAsset"},
    {".bytes", "TextAsset"},
    {".lua", "TextAsset"},
    {".png", "Texture2D"},
    {".jpg", "Texture2D"},
    {".jpeg", "Texture2D"},
    {".template", "GameObject"},
    {".prefab", "GameObject"},  // an object template under the address scenes were authored with
    {".glb", "GameObject"},
    {".asset", "ScriptableObject"},
    {".scene", "SceneInstance"},
    {".controller", "AnimatorController"},
    {".shadervariants", "ShaderVariantCollection"},
};

}  // namespace

std::string ContentTypeOfFile(const std::string& fileName) {
    for (const ExtensionType& e : kExtensionTypes) {
        // Compares with case, so "a.PNG" gives an empty type. What counts is the end of the name:
        // "lamp.scene.json" is a TextAsset, not a scene.
        if (fileName.ends_with(e.extension)) return e.type;
    }
    return {};
}

std::string ContentFileExtensions() {
    std::string list;
    for (const ExtensionType& e : kExtensionTypes) list += (list.empty() ? "" : " ") + std::string(e.extension);
    return list;
}

// Takes any bytes unchanged, empty ones included, so it has no failure to report and leaves error
// alone.
std::shared_ptr<TextAsset> TextAsset::FromBytes(const std::string& name, const std::string& bytes, std::string&) {
    auto asset = std::make_shared<TextAsset>();
    asset->name_ = name;
    asset->bytes_ = bytes;
    return asset;
}

std::shared_ptr<Sprite> Sprite::FromBytes(const std::string& name, const std::string& bytes, std::string& error) {
    auto texture = Texture2D::FromBytes(name, bytes, error);
    // A sprite made here always has a texture; when the image gives none, there is no sprite.
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name_ = name;
    sprite->texture_ = std::move(texture);
    return sprite;
}

}  // namespace Tamsel::Catalog
