// Composite format texts as the language tables write them: "{0}", "{1}" ... stand for the
// values in order, "{0,5}" and "{0,-5}" pad a value to a width (right- or left-aligned),
// "{{" and "}}" stand for the braces themselves. A format string after ":" ("{0:N2}") is
// accepted and the value shows in its default text.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shell/config/TextForms.h"

namespace Tamsel {

// A malformed format text, or a placeholder beyond the given values.
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One value of a format, held as its default text: texts as they are (none as ""), numbers
// in their default decimal form, flags as "True" and "False".
class FormatArg {
public:
    FormatArg(std::nullptr_t) {}
    FormatArg(const char* text) : text_(text ? text : "") {}
    FormatArg(std::string text) : text_(std::move(text)) {}
    FormatArg(std::string_view text) : text_(text) {}
    FormatArg(bool value) : text_(BoolText(value)) {}
    FormatArg(float value) : text_(NumberText(value)) {}
    FormatArg(double value) : text_(NumberText(value)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T value) : text_(std::to_string(value)) {}

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The format text with its placeholders replaced; throws FormatException.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> values);

}  // namespace Tamsel
