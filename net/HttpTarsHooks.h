// What reading a gateway reply needs from outside this library: the host toast and the
// localised texts. The network manager sets both when it is made; until then there is no
// toast, and a text key is its own text.
#pragma once

#include <functional>
#include <string>

namespace Tamsel {

struct HttpTarsHooks {
    // Shows a host toast at the top of the screen with this title.
    static inline std::function<void(const std::string& title)> showTopToast;
    // The text of a key in the current language.
    static inline std::function<std::string(const std::string& key)> getStr;

    static std::string GetStr(const std::string& key) { return getStr ? getStr(key) : key; }
    static void ShowTopToast(const std::string& title) {
        if (showTopToast) showTopToast(title);
    }
    static void ResetForTesting() {
        showTopToast = nullptr;
        getStr = nullptr;
    }
};

}  // namespace Tamsel
