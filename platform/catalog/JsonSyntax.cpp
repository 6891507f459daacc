#include "platform/catalog/JsonSyntax.h"

#include <nlohmann/json.hpp>

namespace Tamsel::Catalog {

std::string JsonSyntaxPlace(std::string_view text) {
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
        static_cast<void>(parsed);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error reads "[json.exception.parse_error.101] parse error at line 1, column 5: ...";
        // a number out of range "[json.exception.out_of_range.406] number overflow parsing '1e999'".
        std::string what = e.what();
        if (const size_t line = what.find("line "); line != std::string::npos) {
            what.erase(0, line);
        } else if (const size_t end = what.find("] "); end != std::string::npos) {
            what.erase(0, end + 2);
        }
        return " (" + what + ")";
    }
    return {};
}

}  // namespace Tamsel::Catalog
