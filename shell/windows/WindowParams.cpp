/*
 * Reads optional parameters without throwing: any_cast on a pointer yields null for another type,
 * so a wrong type ends like an absent position.
 */
#include "shell/windows/WindowParams.h"

#include <functional>

namespace Tamsel {

std::optional<std::string> TextParam(const WindowParams& params, size_t position) {
    if (!HasParam(params, position)) return std::nullopt;
    const std::any& value = params[position];
    if (const auto* text = std::any_cast<std::string>(&value)) return *text;
    // A string literal passed to MakeWindowParams is stored as const char*; a null one counts as
    // absent.
    if (const auto* text = std::any_cast<const char*>(&value)) {
        if (*text) return std::string(*text);
    }
    return std::nullopt;
}

Common::Action ActionParam(const WindowParams& params, size_t position) {
    if (!HasParam(params, position)) return {};
    const std::any& value = params[position];
    if (const auto* action = std::any_cast<Common::Action>(&value)) return *action;
    if (const auto* function = std::any_cast<std::function<void()>>(&value)) {
        // An empty function gives the empty action, not an action wrapping nothing.
        if (*function) return Common::Action(*function, nullptr, "action");
    }
    return {};
}

}  // namespace Tamsel
