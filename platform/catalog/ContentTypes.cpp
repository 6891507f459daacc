#include "platform/catalog/ContentTypes.h"

#include <array>

namespace Tamsel::Catalog {

bool IsKnownContentType(const std::string& type) {
    static const std::array<const char*, 7> kTypes = {"TextAsset",     "Texture2D", "Sprite", "GameObject",
                                                      "SceneInstance", "Shader",    "ShaderVariantCollection"};
    for (const char* known : kTypes) {
        if (type == known) return true;
    }
    return false;
}

bool ContentTypeMatches(const std::string& requested, const std::string& entryType) {
    if (requested.empty() || requested == entryType) return true;
    return requested == "Sprite" && entryType == "Texture2D";
}

std::string ContentTypeOfFile(const std::string& fileName) {
    auto endsWith = [&](const char* suffix) { return fileName.ends_with(suffix); };
    if (endsWith(".txt") || endsWith(".json") || endsWith(".csv") || endsWith(".bytes") || endsWith(".lua")) {
        return "TextAsset";
    }
    if (endsWith(".png")) return "Texture2D";
    if (endsWith(".template")) return "GameObject";
    if (endsWith(".scene")) return "SceneInstance";
    if (endsWith(".shader")) return "Shader";
    if (endsWith(".shadervariants")) return "ShaderVariantCollection";
    return {};
}

std::shared_ptr<TextAsset> TextAsset::FromBytes(const std::string& name, const std::string& bytes, std::string&) {
    auto asset = std::make_shared<TextAsset>();
    asset->name_ = name;
    asset->bytes_ = bytes;
    return asset;
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(const std::string& name, const std::string& bytes, std::string& error) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // Signature (8), chunk length (4), "IHDR" (4), width (4), height (4).
    if (bytes.size() < 24 || bytes.compare(0, 8, kSignature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        error = name + " is not a PNG image";
        return nullptr;
    }
    auto readBig = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const uint32_t width = readBig(16), height = readBig(20);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) {
        error = name + " has an invalid image size";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>();
    texture->name_ = name;
    texture->width_ = static_cast<int>(width);
    texture->height_ = static_cast<int>(height);
    texture->encoded_ = bytes;
    return texture;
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
