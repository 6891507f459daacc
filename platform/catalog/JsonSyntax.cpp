#include "platform/catalog/JsonSyntax.h"

#include <nlohmann/json.hpp>

namespace Tamsel::Catalog {

std::string JsonSyntaxPlace(std::string_view text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
        static_cast<void>(parsed);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser's text reads "[json.exception.parse_error.101] parse error at line 1, column 5: ...".
        const std::string what = e.what();
        const size_t at = what.find("line ");
        return " (" + (at == std::string::npos ? what : what.substr(at)) + ")";
    }
    return {};
}

}  // namespace Tamsel::Catalog
