/*
 * Parses content straight into a new asset and returns that asset only when the parse succeeds;
 * otherwise the caller gets null.
 */
#include "platform/catalog/TemplateAsset.h"

namespace Tamsel::Catalog {

std::shared_ptr<TemplateAsset> TemplateAsset::FromBytes(const std::string& name, const std::string& bytes,
                                                        std::string& error) {
    auto asset = std::make_shared<TemplateAsset>();
    if (!TemplateContent::Parse(name, bytes, asset->content_, error)) return nullptr;
    asset->name_ = name;
    return asset;
}

}  // namespace Tamsel::Catalog
