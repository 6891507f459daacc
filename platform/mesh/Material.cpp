#include "platform/mesh/Material.h"

#include "platform/mesh/Texture.h"

namespace Tamsel::Engine {

Material::Material(std::string name, std::string shaderName)
    : Object(std::move(name)), shaderName_(std::move(shaderName)) {}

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

}  // namespace Tamsel::Engine
