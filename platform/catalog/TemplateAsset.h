// An object template loaded as an asset, not as an instance: the content of a GameObject
// entry (a JSON template or a model) kept whole, from which the caller makes as many copies
// as it wants, each a fresh tree with every component the template names.
//
//   auto handle = ResManager::Instance().LoadAssetAsync<Catalog::TemplateAsset>("Assets/Fx/Hit.prefab");
//   ... handle->result()->Instantiate(parent);
#pragma once

#include <memory>
#include <string>

#include "platform/catalog/ObjectTemplate.h"

namespace Tamsel::Catalog {

class TemplateAsset {
public:
    static constexpr const char* kTypeName = "GameObject";
    // None, with the reason, for content that is not a template or a model.
    static std::shared_ptr<TemplateAsset> FromBytes(const std::string& name, const std::string& bytes,
                                                    std::string& error);
    const std::string& name() const { return name_; }
    // A new tree under `parent` (none: at the root of the active scene).
    std::shared_ptr<Engine::GameObject> Instantiate(const std::shared_ptr<Engine::GameObject>& parent) const {
        return content_.Instantiate(parent);
    }

private:
    std::string name_;
    TemplateContent content_;
};

}  // namespace Tamsel::Catalog
