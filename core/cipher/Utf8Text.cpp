/*
 * Converts texts between UTF-8, UTF-16 and UTF-32, turning ill-formed input into U+FFFD instead of
 * reporting an error. UTF-8 is read through DecodeOne, which moves the caller's position by at
 * least one byte per call; the loops around it rely on that to end. UTF-8 is written through
 * AppendCodePoint, which also replaces values that are no scalar value, so the UTF-16 and UTF-32
 * writers can pass units on unchecked. Input with a byte-order mark is first cut into units of two
 * or four bytes and then goes through those same writers.
 */
#include "core/cipher/Utf8Text.h"

#include <algorithm>
#include <initializer_list>

namespace Tamsel::Common::Utf8 {
namespace {

// The gap from 0xD800 to 0xDFFF holds the surrogates, which mean something only as a UTF-16 pair
// and have no UTF-8 form.
bool IsScalarValue(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// Decodes one code point at text[pos], advancing pos. Follows the well-formed byte
// sequences of UTF-8 so that an ill-formed prefix is consumed as one unit.
char32_t DecodeOne(std::string_view text, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    size_t length = 0;
    uint8_t low = 0x80, high = 0xBF;  // range of the second byte
    char32_t value = 0;
    // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of values
    // below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        // After 0xE0 a second byte below 0xA0 would be an overlong form of a value under 0x800;
        // after 0xED one above 0x9F would encode a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        // After 0xF0 a second byte below 0x90 would encode a value under 0x10000; after 0xF4 one
        // above 0x8F would pass 0x10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        // A stray continuation byte or an impossible lead is consumed alone, so two of them in a
        // row give two replacements.
        ++pos;
        return kReplacement;
    }
    size_t i = 1;
    for (; i < length; ++i) {
        if (pos + i >= text.size()) break;
        const uint8_t next = byte(pos + i);
        const uint8_t min = i == 1 ? low : 0x80;
        const uint8_t max = i == 1 ? high : 0xBF;
        // The byte that does not fit is left for the next call, since it may begin a character: E2
        // 82 41 gives one U+FFFD for E2 82 and then 'A'.
        if (next < min || next > max) break;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    pos += i;
    return i == length ? value : kReplacement;
}

}  // namespace

std::u32string ToCodePoints(std::string_view text) {
    std::u32string out;
    // The byte count is an upper bound, as a code point takes at least one byte.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(DecodeOne(text, pos));
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const char32_t c = DecodeOne(text, pos);
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // The 20 bits above 0x10000 are split in two: U+1F600 leaves 0xF600, whose upper ten
            // bits 0x3D give 0xD83D and lower ten bits 0x200 give 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
    }
    return out;
}

void AppendCodePoint(std::string& out, char32_t c) {
    if (!IsScalarValue(c)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string FromBytes(std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string out;
    // Only a starting size: a single bad byte grows into the three bytes of U+FFFD.
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < text.size();) AppendCodePoint(out, DecodeOne(text, pos));
    return out;
}

std::string FromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        // The bounds test comes first, so a high surrogate at the end of the text is treated as a
        // lone one.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            AppendCodePoint(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendCodePoint(out, unit);  // a lone surrogate is no scalar value: U+FFFD
        }
    }
    return out;
}

std::string FromUtf32(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t c : codePoints) AppendCodePoint(out, c);
    return out;
}

namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark) {
    return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

uint32_t ReadUnit(std::span<const uint8_t> bytes, size_t width, bool bigEndian) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) {
        // The most significant byte is taken first in both orders: 41 00 reads as 0x0041
        // little-endian and as 0x4100 big-endian.
        const uint32_t b = bytes[bigEndian ? i : width - 1 - i];
        value = (value << 8) | b;
    }
    return value;
}

// Units of `width` bytes after the mark; a trailing partial unit becomes U+FFFD.
template <class Unit>
std::basic_string<Unit> SplitUnits(std::span<const uint8_t> bytes, size_t width, bool bigEndian, bool& partial) {
    std::basic_string<Unit> units;
    for (; bytes.size() >= width; bytes = bytes.subspan(width)) units.push_back(static_cast<Unit>(ReadUnit(bytes, width, bigEndian)));
    partial = !bytes.empty();
    return units;
}

std::string FromWideUnits(std::span<const uint8_t> bytes, size_t width, bool bigEndian) {
    bool partial = false;
    // SplitUnits sets partial while this statement runs, so it may be read only afterwards.
    std::string out = width == 2 ? FromUtf16(SplitUnits<char16_t>(bytes, 2, bigEndian, partial))
                                 : FromUtf32(SplitUnits<char32_t>(bytes, 4, bigEndian, partial));
    if (partial) AppendCodePoint(out, kReplacement);
    return out;
}

}  // namespace

std::string FromBytesWithByteOrderMark(std::span<const uint8_t> bytes) {
    // The four-byte marks must be tested before the two-byte ones, because FF FE 00 00 also begins
    // with the UTF-16 mark FF FE.
    if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return FromWideUnits(bytes.subspan(4), 4, false);
    if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return FromWideUnits(bytes.subspan(4), 4, true);
    if (StartsWith(bytes, {0xFF, 0xFE})) return FromWideUnits(bytes.subspan(2), 2, false);
    if (StartsWith(bytes, {0xFE, 0xFF})) return FromWideUnits(bytes.subspan(2), 2, true);
    if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) return FromBytes(bytes.subspan(3));
    return FromBytes(bytes);
}

}  // namespace Tamsel::Common::Utf8
