/*
 * Turns stored channel configuration bytes into a JSON object and back under the same key; a
 * refused cipher or JSON text comes back as error text.
 */
#include "shell/config/ChannelConfigFile.h"

#include "core/cipher/ArgumentException.h"
#include "core/cipher/TEA.h"
#include "core/cipher/Utf8Text.h"
#include "shell/config/JsonText.h"
#include "shell/config/TextForms.h"

namespace Tamsel {

ChannelConfigText DecodeChannelConfig(std::span<const uint8_t> data, std::string_view key) {
    ChannelConfigText out;
    std::vector<uint8_t> plain;
    try {
        plain = TEA::TEA().Decrypt(data, key);
    } catch (const Common::ArgumentException& e) {
        out.error = std::string("not in the TEA byte form: ") + e.what();
        return out;
    }
    const std::string text = Common::Utf8::FromBytes(plain);
    // ParseJsonObject writes out.error itself when it gives no object.
    out.object = ParseJsonObject(TrimWhiteSpace(text), out.error);
    return out;
}

std::vector<uint8_t> EncodeChannelConfig(const nlohmann::ordered_json& object, std::string_view key) {
    // ordered_json dumps keys in insertion order, so decoding and encoding again keeps their
    // sequence.
    const std::string text = object.dump();
    return TEA::TEA().Encrypt(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), key);
}

}  // namespace Tamsel
