/*
 * Reads JSON for the shell's records and turns the parser's syntax exceptions into error text.
 */
#include "shell/config/JsonText.h"

namespace Tamsel {

std::string ValueText(const nlohmann::ordered_json& value) {
    // dump would put quotes and escapes around a string, so strings are taken directly.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view text, std::string& error) {
    try {
        auto parsed = nlohmann::ordered_json::parse(text);
        // Valid JSON such as [1,2] parses but is refused here as "array".
        if (!parsed.is_object()) {
            error = std::string("the JSON text is not an object but ") + parsed.type_name();
            return std::nullopt;
        }
        return parsed;
    } catch (const nlohmann::json::parse_error& e) {
        // The byte alone: the parser's own message quotes the text it read.
        error = "the text is not JSON (parse error at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
}

}  // namespace Tamsel
