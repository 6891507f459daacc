// UTF-8 text helpers for the ciphers: texts are UTF-8 std::string throughout the module,
// while the cipher forms count characters (code points or UTF-16 code units).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tamsel::Common::Utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// Code points of a UTF-8 text; every maximal ill-formed subsequence becomes one U+FFFD.
std::u32string ToCodePoints(std::string_view text);

// UTF-16 code units of a UTF-8 text (ill-formed input as in ToCodePoints).
std::u16string ToUtf16(std::string_view text);

void AppendCodePoint(std::string& out, char32_t codePoint);

// Well-formed UTF-8 from arbitrary bytes, ill-formed subsequences replaced by U+FFFD.
std::string FromBytes(std::span<const uint8_t> bytes);

// UTF-8 from UTF-16 code units (lone surrogates become U+FFFD) or UTF-32 code points
// (values that are no scalar value become U+FFFD).
std::string FromUtf16(std::u16string_view units);
std::string FromUtf32(std::u32string_view codePoints);

// Text from bytes that may begin with a byte-order mark: the mark (UTF-8, UTF-16 or
// UTF-32, either byte order) selects the encoding and is not part of the text; without
// one the bytes are UTF-8. Ill-formed input becomes U+FFFD.
std::string FromBytesWithByteOrderMark(std::span<const uint8_t> bytes);

}  // namespace Tamsel::Common::Utf8
