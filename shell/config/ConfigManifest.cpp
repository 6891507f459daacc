/*
 * Builds the manifest record from JSON text and gives a whole record or none: one bad entry
 * refuses the list.
 */
#include "shell/config/ConfigManifest.h"

#include "shell/config/JsonText.h"

namespace Tamsel {

std::shared_ptr<ConfigManifest> ConfigManifest::FromJson(std::string_view text, std::string& error) {
    const auto parsed = ParseJsonObject(text, error);
    if (!parsed) return nullptr;
    auto manifest = std::make_shared<ConfigManifest>();
    const auto it = parsed->find("classConfigList");
    // The list stays empty here, so LoadTables has nothing to load.
    if (it == parsed->end()) return manifest;
    if (!it->is_array()) {
        error = "classConfigList is not a list";
        return nullptr;
    }
    for (const auto& name : *it) {
        if (!name.is_string()) {
            // An entry 3 gives "classConfigList holds 3, which is not a text".
            error = "classConfigList holds " + name.dump() + ", which is not a text";
            return nullptr;
        }
        manifest->classConfigList.push_back(name.get<std::string>());
    }
    return manifest;
}

}  // namespace Tamsel
