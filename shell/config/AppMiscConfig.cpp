/*
 * Reads the app's misc record from JSON text, giving null when ParseJsonObject yields no object.
 */
#include "shell/config/AppMiscConfig.h"

#include <nlohmann/json.hpp>

#include "shell/config/JsonText.h"

namespace Tamsel {

std::shared_ptr<AppMiscConfig> AppMiscConfig::FromJson(std::string_view text, std::string& error) {
    const auto parsed = ParseJsonObject(text, error);
    if (!parsed) return nullptr;
    auto record = std::make_shared<AppMiscConfig>();
    if (auto it = parsed->find("git_version"); it != parsed->end()) {
        // A null value and an absent key both end as no git_version, not as the text "null".
        record->git_version = it->is_null() ? std::nullopt : std::optional(ValueText(*it));
    }
    return record;
}

}  // namespace Tamsel
