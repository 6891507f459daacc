// The stored form of the channel configuration file "AppChannelConfig.txt": the UTF-8 text
// of one JSON object in the TEA byte form. Shared by AppChannelConfig::Init and
// tamsel-tool channel-config.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Tamsel {

struct ChannelConfigText {
    std::optional<nlohmann::ordered_json> object;  // none when the file was refused
    std::string error;                             // why, when refused
};

// Deciphers the bytes with the key, decodes them as UTF-8, trims the text and parses it as
// one JSON object. Refuses bytes that are no TEA byte form (their length is zero or not a
// multiple of 8), text that is no JSON, and JSON that is no object, each with its reason.
// A wrong key deciphers to other bytes, so it shows as text that is no JSON.
ChannelConfigText DecodeChannelConfig(std::span<const uint8_t> data, std::string_view key);

// The compact JSON text of the object in the TEA byte form under the key.
std::vector<uint8_t> EncodeChannelConfig(const nlohmann::ordered_json& object, std::string_view key);

}  // namespace Tamsel
