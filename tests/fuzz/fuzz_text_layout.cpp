// Fuzz target for the headless text layout, which lays out texts from the language tables and
// the servers: any bytes, any width and font size, with and without rich text and wrapping.
// The count is never below one line for a text and never above one line per byte plus one.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ui/TextLayout.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    Tamsel::UI::TextLayoutSettings settings;
    settings.fontSize = static_cast<float>(data[0] % 64);
    settings.width = static_cast<float>(data[1]) * 4 - 8;
    settings.richText = data[2] & 1;
    settings.wordWrap = data[2] & 2;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);
    const int lines = Tamsel::UI::CountLines(text, settings);
    const bool fits = text.empty() ? lines == 0 : lines >= 1 && static_cast<size_t>(lines) <= text.size() + 1;
    if (!fits) {
        const std::string detail = std::to_string(lines) + " lines for " + std::to_string(text.size()) + " bytes";
        tamsel::fuzz::Broken("text_layout", "line count out of bounds", detail.c_str());
    }
    return 0;
}
