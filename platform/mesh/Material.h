// A material: a shader by name, its properties (colours, floats, textures) by name, its
// keywords and its render queue. "_Color" is the main colour and "_MainTex" the main texture.
// Properties are also reached by id (see ShaderPropertyId.h).
// The render queue is the shader's unless set (2000 opaque, 3000 transparent; higher draws
// later).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Object.h"

namespace Tamsel::Engine {

class Texture;

class Material : public Object {
public:
    explicit Material(std::string name = "Material", std::string shaderName = "Standard");
    // A new material with the same shader and properties (a renderer's own copy).
    std::shared_ptr<Material> Copy() const;

    const std::string& shaderName() const { return shaderName_; }
    void set_shaderName(std::string name) { shaderName_ = std::move(name); }

    glm::vec4 color() const { return GetColor("_Color"); }
    void set_color(const glm::vec4& value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    bool HasProperty(const std::string& name) const;
    // Unset colours read white, floats 0, textures none.
    glm::vec4 GetColor(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& value) { colors_[name] = value; }
    float GetFloat(const std::string& name) const;
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { textures_[name] = std::move(texture); }

    // The same by property id (ShaderPropertyId::PropertyToID). A number that no name was
    // given reads as unset; setting it writes a console error and changes nothing.
    bool HasProperty(int id) const;
    glm::vec4 GetColor(int id) const;
    void SetColor(int id, const glm::vec4& value);
    float GetFloat(int id) const;
    void SetFloat(int id, float value);
    std::shared_ptr<Texture> GetTexture(int id) const;
    void SetTexture(int id, std::shared_ptr<Texture> texture);

    // Keywords switch shader variants on ("_ORTHCAMPHOTO_ON").
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    const std::set<std::string>& keywords() const { return keywords_; }

    // -1: the shader's queue.
    int renderQueue = -1;

    const std::map<std::string, glm::vec4>& colors() const { return colors_; }
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

private:
    std::string shaderName_;
    std::map<std::string, glm::vec4> colors_;
    std::map<std::string, float> floats_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::set<std::string> keywords_;
};

}  // namespace Tamsel::Engine
