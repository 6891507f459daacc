/*
 * Stores properties in separate maps for colours, floats and textures, keyed by name. The
 * overloads that take an id translate it to a name through ShaderPropertyId and forward to the
 * named versions, so both routes reach the same entries. Getters answer an unknown id silently
 * with the unset value, while setters go through NameToSet, which logs it.
 */
#include "platform/mesh/Material.h"

#include "platform/engine/Console.h"
#include "platform/mesh/ShaderPropertyId.h"
#include "platform/mesh/Texture.h"

namespace Tamsel::Engine {

Material::Material(std::string name, std::string shaderName)
    : Object(std::move(name)), shaderName_(std::move(shaderName)) {}

// The maps are copied, so later property changes on one material do not show on the other, but the
// textures themselves are shared. A field added to Material has to be added here too, or copies
// lose it.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(name(), shaderName_);
    copy->colors_ = colors_;
    copy->floats_ = floats_;
    copy->textures_ = textures_;
    copy->keywords_ = keywords_;
    copy->renderQueue = renderQueue;
    return copy;
}

bool Material::HasProperty(const std::string& name) const {
    return colors_.count(name) || floats_.count(name) || textures_.count(name);
}

// Looks up with find because operator[] would insert the missing name, and HasProperty would then
// report a property nobody set. The float and texture getters do the same.
glm::vec4 Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? glm::vec4(1.0f) : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

namespace {

// The name of an id to set; none, with a console error, for a number no name was given.
const std::string* NameToSet(const Material& material, int id) {
    const std::string* name = ShaderPropertyId::NameOf(id);
    if (!name)
        Console::LogError("Material " + material.name() + ": no shader property has the id " + std::to_string(id) +
                          "; nothing is set");
    return name;
}

}  // namespace

bool Material::HasProperty(int id) const {
    const std::string* name = ShaderPropertyId::NameOf(id);
    return name && HasProperty(*name);
}

glm::vec4 Material::GetColor(int id) const {
    const std::string* name = ShaderPropertyId::NameOf(id);
    return name ? GetColor(*name) : glm::vec4(1.0f);
}

void Material::SetColor(int id, const glm::vec4& value) {
    if (const std::string* name = NameToSet(*this, id)) SetColor(*name, value);
}

float Material::GetFloat(int id) const {
    const std::string* name = ShaderPropertyId::NameOf(id);
    return name ? GetFloat(*name) : 0.0f;
}

void Material::SetFloat(int id, float value) {
    if (const std::string* name = NameToSet(*this, id)) SetFloat(*name, value);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const std::string* name = ShaderPropertyId::NameOf(id);
    return name ? GetTexture(*name) : nullptr;
}

// The texture is moved on only when the id has a name; otherwise the material keeps its current
// textures.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    if (const std::string* name = NameToSet(*this, id)) SetTexture(*name, std::move(texture));
}

}  // namespace Tamsel::Engine
