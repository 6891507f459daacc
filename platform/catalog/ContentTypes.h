// The kinds of content a catalog holds, each with the type name that catalogs and lookups
// use, and how an asset of the kind is made from the bytes in its bundle.
//
//   TextAsset   text and raw bytes (.txt, .json, .csv, .bytes, .lua)
//   Texture2D   a PNG or JPEG image, decoded (.png, .jpg, .jpeg); a Texture2D entry also
//               serves Sprite requests
//   Sprite      a texture shown as a sprite
//   GameObject  an object template (.template, JSON) or a model (.glb), instantiated into
//               scene objects, or loaded whole as a TemplateAsset (TemplateAsset.h)
//   SceneInstance a scene (.scene, JSON), loaded into the engine
//   ScriptableObject a data asset (.asset, JSON) of a registered class (DataAsset.h)
//   AnimatorController an animator controller (.controller, JSON; platform/anim)
//   ShaderVariantCollection the shader variants to compile ahead of use (.shadervariants,
//               JSON; ShaderVariantCollection.h)
// A model (.glb) entry also answers ModelAsset requests with the model itself.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/mesh/Texture2D.h"

namespace Tamsel::Engine {
class GameObject;
class Scene;
}  // namespace Tamsel::Engine

namespace Tamsel::Catalog {

bool IsKnownContentType(const std::string& type);
// Whether an entry of `entryType` answers a lookup for `requested` (empty: any type).
bool ContentTypeMatches(const std::string& requested, const std::string& entryType);
// The content type of a file in a content folder by its extension; empty when not content.
std::string ContentTypeOfFile(const std::string& fileName);
// The extensions ContentTypeOfFile knows, separated by spaces (".txt .json ...").
std::string ContentFileExtensions();

class TextAsset {
public:
    static constexpr const char* kTypeName = "TextAsset";
    static std::shared_ptr<TextAsset> FromBytes(const std::string& name, const std::string& bytes, std::string& error);
    const std::string& name() const { return name_; }
    const std::string& text() const { return bytes_; }
    const std::string& bytes() const { return bytes_; }

private:
    std::string name_;
    std::string bytes_;
};

using Texture2D = Engine::Texture2D;

class Sprite {
public:
    static constexpr const char* kTypeName = "Sprite";
    static std::shared_ptr<Sprite> FromBytes(const std::string& name, const std::string& bytes, std::string& error);
    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
};

// A loaded scene.
struct SceneInstance {
    static constexpr const char* kTypeName = "SceneInstance";
    std::shared_ptr<Engine::Scene> Scene;
};

// The type name of a requested result type; a list of X names X.
template <class T>
struct ContentTypeName {
    static std::string Get() { return T::kTypeName; }
};
template <class T>
struct ContentTypeName<std::shared_ptr<T>> : ContentTypeName<T> {};
template <class T>
struct ContentTypeName<std::vector<T>> : ContentTypeName<T> {};
template <>
struct ContentTypeName<Engine::GameObject> {
    static std::string Get() { return "GameObject"; }
};

}  // namespace Tamsel::Catalog
