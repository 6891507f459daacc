/*
 * Turns JSON text into a flat list of shader and keyword-list pairs, in the order the text gives
 * them. The collection is built up while the text is checked, and is handed out only if the whole
 * text passes; the first refusal drops it, sets the error and returns null.
 */
#include "platform/catalog/ShaderVariantCollection.h"

#include <nlohmann/json.hpp>

#include <set>

namespace Tamsel::Catalog {

std::shared_ptr<ShaderVariantCollection> ShaderVariantCollection::FromBytes(const std::string& name,
                                                                            const std::string& bytes,
                                                                            std::string& error) {
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // check below refuses it too.
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    auto refuse = [&](const std::string& why) {
        error = name + ": " + why;
        return nullptr;
    };
    if (!json.is_object() || !json.contains("shaders") || !json["shaders"].is_array()) {
        return refuse("a shader variant collection is a JSON object with a list \"shaders\"");
    }
    auto collection = std::make_shared<ShaderVariantCollection>();
    collection->name_ = name;
    std::set<std::string> seen;
    for (const auto& entry : json["shaders"]) {
        if (!entry.is_object() || !entry.contains("shader") || !entry["shader"].is_string() ||
            !entry.contains("variants") || !entry["variants"].is_array()) {
            return refuse("each shader is an object with a text \"shader\" and a list \"variants\"");
        }
        const std::string shader = entry["shader"].get<std::string>();
        if (!seen.insert(shader).second) return refuse("shader " + shader + " is listed twice");
        for (const auto& variant : entry["variants"]) {
            if (!variant.is_array()) return refuse("a variant of " + shader + " is not a list of keywords");
            // Checked before each append and counted across all shaders, so exactly kMaxVariants
            // pass and the next one is refused.
            if (collection->variants_.size() == kMaxVariants) {
                return refuse("more than " + std::to_string(kMaxVariants) + " variants");
            }
            ShaderVariant made{shader, {}};
            for (const auto& keyword : variant) {
                if (!keyword.is_string()) return refuse("a keyword of " + shader + " is not a text");
                made.keywords.push_back(keyword.get<std::string>());
            }
            collection->variants_.push_back(std::move(made));
        }
    }
    // Counts shaders, not variants: a shader with an empty variant list adds one here and nothing
    // to variants_.
    collection->shaderCount_ = static_cast<int>(seen.size());
    return collection;
}

}  // namespace Tamsel::Catalog
