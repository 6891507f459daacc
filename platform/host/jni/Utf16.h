// UTF-8 and UTF-16 both ways, for texts crossing into Java strings.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel::Java::Jni {

// Ill-formed UTF-8 (a stray byte, a cut sequence, an overlong form, a surrogate) becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace Tamsel::Java::Jni
