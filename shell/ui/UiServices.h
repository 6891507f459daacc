// The two services of the shell that the UI components read: the text of a localisation key
// and the build mode of the channel configuration. Until those services are linked here,
// whoever owns them sets these hooks; unset, a key is its own text and the build mode is
// "debug", the channel configuration's own default.
#pragma once

#include <functional>
#include <string>

namespace Tamsel {

struct UiServices {
    static inline std::function<std::string(const std::string& key)> GetStr;
    static inline std::function<std::string()> BuildMode;

    static std::string Text(const std::string& key) { return GetStr ? GetStr(key) : key; }
    static std::string CurrentBuildMode() { return BuildMode ? BuildMode() : std::string("debug"); }
};

}  // namespace Tamsel
