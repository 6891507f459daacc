// HTML colour texts: "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" (hexadecimal digits of either
// case; the alpha is opaque when not given) and the names red, cyan, blue, darkblue,
// lightblue, purple, yellow, lime, fuchsia, white, silver, grey, gray, black, orange, brown,
// maroon, green, olive, navy, teal, aqua and magenta (any case).
#pragma once

#include <optional>
#include <string_view>

namespace Tamsel::Engine {

struct HtmlColor {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const HtmlColor&) const = default;
};

struct ColorUtility {
    // The colour of the text; none for anything else.
    static std::optional<HtmlColor> TryParseHtmlString(std::string_view text);
};

}  // namespace Tamsel::Engine
