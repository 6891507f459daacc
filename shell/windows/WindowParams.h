// The open parameters of a window: values of any type by position, as the scripts pass
// them. The readers take a position's value when it has the type asked for.
#pragma once

#include <any>
#include <optional>
#include <string>
#include <vector>

#include "platform/delegate/Delegate.h"

namespace Tamsel {

using WindowParams = std::vector<std::any>;

// Makes the parameter list of a call such as Open<T>(mode, "title", action).
template <class... A>
WindowParams MakeWindowParams(A&&... values) {
    WindowParams params;
    params.reserve(sizeof...(A));
    (params.emplace_back(std::forward<A>(values)), ...);
    return params;
}

// Whether the position exists at all.
inline bool HasParam(const WindowParams& params, size_t position) { return position < params.size(); }

// A text (std::string or a C string) at the position; none when absent or of another type.
std::optional<std::string> TextParam(const WindowParams& params, size_t position);

// An action (Common::Action or std::function<void()>) at the position; none (an empty
// action) when absent or of another type.
Common::Action ActionParam(const WindowParams& params, size_t position);

// A value of exactly type T at the position; none when absent or of another type.
template <class T>
std::optional<T> ValueParam(const WindowParams& params, size_t position) {
    if (!HasParam(params, position)) return std::nullopt;
    if (const T* value = std::any_cast<T>(&params[position])) return *value;
    return std::nullopt;
}

}  // namespace Tamsel
