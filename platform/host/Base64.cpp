/*
 * Encodes bytes to padded base64 and decodes it strictly. Decode first strips line breaks and
 * checks alphabet, length and padding itself, so its errors can be specific, then leaves the
 * conversion and the check of leftover bits to nettle.
 */
#include "platform/host/Base64.h"

#include <nettle/base64.h>

namespace Tamsel::Base64 {

namespace {
bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' ||
           c == '=';
}
}  // namespace

std::string Encode(std::span<const uint8_t> bytes) {
    // The length includes padding: 5 bytes give 8 characters.
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    if (!bytes.empty()) base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::vector<uint8_t> Decode(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') continue;
        if (!IsAlphabet(c)) {
            // The offset counts skipped line breaks too, so it points into the caller's text.
            throw Base64Error("the text is not base64: character " + std::to_string(static_cast<unsigned char>(c)) +
                              " at offset " + std::to_string(i));
        }
        digits += c;
    }
    if (digits.size() % 4 != 0) {
        throw Base64Error("the text is not base64: its length is not a whole number of 4-character groups");
    }
    const size_t padding = digits.find('=');
    // "QQ==" passes with two padding characters; "Q===" has three and "QQ=A" has a digit after the
    // padding, so both throw.
    if (padding != std::string::npos &&
        (digits.size() - padding > 2 || digits.find_first_not_of('=', padding) != std::string::npos)) {
        throw Base64Error("the text is not base64: padding inside the text or longer than two characters");
    }
    // An upper bound; nettle reports the real count, and "QQ==" shrinks from 3 bytes to 1.
    std::vector<uint8_t> out(BASE64_DECODE_LENGTH(digits.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    size_t length = out.size();
    if (!base64_decode_update(&ctx, &length, out.data(), digits.size(), digits.data())) {
        throw Base64Error("the text is not base64: the bits before its padding are not zero");
    }
    if (!base64_decode_final(&ctx)) {
        throw Base64Error("the text is not base64: its last group is incomplete");
    }
    out.resize(length);
    return out;
}

}  // namespace Tamsel::Base64
