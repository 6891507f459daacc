// How the shell's JSON records read their texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Tamsel {

// The text of a JSON value as a text field reads it: a string as it stands, any other
// value as its compact JSON text ("3", "true", "[1,2]").
std::string ValueText(const nlohmann::ordered_json& value);

// The JSON object of a text; none, with the parser's reason in `error`, for text that is
// no JSON or no object.
std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view text, std::string& error);

}  // namespace Tamsel
