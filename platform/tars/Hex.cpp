/*
 * Converts bytes to hex text and back. FromHex pairs digits in one pass and stops at the first
 * character it cannot use, for which Refusal words the reason.
 */
#include "platform/tars/Hex.h"

namespace tamsel::tars {

std::string ToHex(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Why the character at `at` is refused.
std::string Refusal(std::string_view text, size_t at) {
    const char c = text[at];
    // "0x" at the start of the text or of a group of digits.
    if ((c == 'x' || c == 'X') && at > 0 && text[at - 1] == '0' && (at == 1 || IsSpace(text[at - 2]))) {
        // The 0 before the x was already taken as a digit, so the offset steps back to it: "12
        // 0x34" is refused at the x, offset 4, and reported at offset 3. In "10x" the 0 does not
        // start a group, so the x itself is reported.
        return "a 0x prefix at offset " + std::to_string(at - 1) + " (give the digits alone)";
    }
    std::string shown;
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
        shown = std::string("'") + c + "'";
    } else {
        static constexpr char kDigits[] = "0123456789abcdef";
        shown = std::string("byte 0x") + kDigits[u >> 4] + kDigits[u & 15];
    }
    return shown + " at offset " + std::to_string(at) + " is not a hex digit";
}
}  // namespace

std::optional<std::vector<uint8_t>> FromHex(std::string_view text, std::string* error) {
    std::vector<uint8_t> out;
    out.reserve(text.size() / 2);
    // The first digit of a byte while its second is awaited, or -1 when none is pending. White
    // space leaves it alone, so "4 1" reads as the single byte 0x41.
    int high = -1;
    size_t digits = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        int v;
        if (c >= '0' && c <= '9') {
            v = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            v = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            v = c - 'A' + 10;
        } else if (IsSpace(c)) {
            continue;
        } else {
            if (error) *error = Refusal(text, i);
            return std::nullopt;
        }
        ++digits;
        if (high < 0) {
            high = v;
        } else {
            // For "af", high is 10 and v is 15, giving 10 * 16 + 15 = 175.
            out.push_back(static_cast<uint8_t>(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) {
        if (error) *error = "an odd number of hex digits (" + std::to_string(digits) + ")";
        return std::nullopt;
    }
    return out;
}

}  // namespace tamsel::tars
