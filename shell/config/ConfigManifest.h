// The manifest "ConfigManifest.txt": the class names of the table managers to load, in
// load order.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel {

class ConfigManifest {
public:
    std::vector<std::string> classConfigList;

    // The record of a JSON text; none with the reason for text that is no JSON object or
    // whose "classConfigList" is not a list of texts. A missing list is an empty one.
    static std::shared_ptr<ConfigManifest> FromJson(std::string_view text, std::string& error);
};

}  // namespace Tamsel
