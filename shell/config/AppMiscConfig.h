// The build summary record "AppMiscConfig.txt": the source-control version of the build.
// The configuration loader reads it and stores it in `instance`.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Tamsel {

class AppMiscConfig {
public:
    std::optional<std::string> git_version = std::string();  // none when the file says null

    // The loaded record; none until the configuration loader has read the file.
    static inline std::shared_ptr<AppMiscConfig> instance;
    static std::shared_ptr<AppMiscConfig> Instance() { return instance; }

    // The record of a JSON text. Text that is no JSON object gives none and the reason in
    // `error`; a missing "git_version" keeps "", null gives none, other values their JSON text.
    static std::shared_ptr<AppMiscConfig> FromJson(std::string_view text, std::string& error);
};

}  // namespace Tamsel
