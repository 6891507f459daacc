/*
 * Turns the host's JSON texts into maps and lists and writes text maps back. The seat readers
 * share ParseHostJson, which reduces "" to JSON null so that one null test covers both empty
 * answers, and build their records through SeatUserFrom. The text map reader parses for itself,
 * because it needs a document that keeps member order. Results are filled locally and returned at
 * the end, so a throw leaves the caller with no half-read value.
 */
#include "bridge/HostJson.h"

#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"

namespace Tamsel {

namespace {
namespace tars = tamsel::tars;

// A null element becomes a null pointer, which callers must test before use.
std::shared_ptr<tamsel::SeatUser> SeatUserFrom(const nlohmann::json& j) {
    if (j.is_null()) return nullptr;
    auto seat = std::make_shared<tamsel::SeatUser>();
    seat->ReadJson(j);
    return seat;
}
}  // namespace

nlohmann::json ParseHostJson(std::string_view text) {
    // The parser rejects empty text, so this case has to be taken first. Text of white space alone
    // is not empty and still throws.
    if (text.empty()) return nullptr;
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's exception is turned into JsonError, so callers have one error type to
        // catch.
        throw tars::JsonError(std::string("the host's answer is not JSON: ") + e.what());
    }
}

StringMap ParseTextMap(std::string_view text) {
    StringMap map;
    if (text.empty()) return map;
    // The plain nlohmann::json type sorts object members by key; the ordered type keeps them as
    // the host wrote them.
    nlohmann::ordered_json json;
    try {
        json = nlohmann::ordered_json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw tars::JsonError(std::string("the host's answer is not JSON: ") + e.what());
    }
    if (json.is_null()) return map;
    if (!json.is_object()) throw tars::JsonError("the host's answer is not a JSON object of texts");
    for (const auto& [key, value] : json.items()) {
        if (value.is_string()) {
            map[key] = value.get<std::string>();
        } else if (value.is_null()) {
            map[key] = "";
        } else if (value.is_number() || value.is_boolean()) {
            // dump gives the JSON spelling: 5 becomes "5" and true becomes "true".
            map[key] = value.dump();
        } else {
            // A nested object or array fails the whole map instead of being dropped.
            throw tars::JsonError("the host's answer has a member that is not a text: " + key);
        }
    }
    return map;
}

// Members are written in map order, and an empty map gives an empty object, not "".
std::string TextMapJson(const StringMap& map) {
    std::string out;
    tars::JsonWriter w(out);
    w.BeginObject();
    for (const auto& [key, value] : map) {
        w.Key(key);
        w.String(value);
    }
    w.EndObject();
    return out;
}

std::vector<std::shared_ptr<tamsel::SeatUser>> ParseSeatList(std::string_view text) {
    std::vector<std::shared_ptr<tamsel::SeatUser>> seats;
    const nlohmann::json json = ParseHostJson(text);
    if (json.is_null()) return seats;
    const size_t count = tars::JsonArraySize(json, "seat list");
    // Null elements are kept, so positions in the list match those in the host's array.
    for (size_t i = 0; i < count; ++i) seats.push_back(SeatUserFrom(tars::JsonArrayAt(json, i)));
    return seats;
}

SeatMap ParseSeatMap(std::string_view text) {
    SeatMap map;
    const nlohmann::json json = ParseHostJson(text);
    if (json.is_null()) return map;
    tars::JsonForEachMember(json, "seat map", [&](std::string_view typeKey, const nlohmann::json& seats) {
        // The type's entry is made before the null test, so a type whose value is null still
        // appears in the map, with no seats. For a null seat the index likewise stays, holding a
        // null pointer.
        auto& byIndex = map[tars::JsonKeyInt32(typeKey, "seat type")];
        if (seats.is_null()) return;
        tars::JsonForEachMember(seats, "seats of a type", [&](std::string_view indexKey, const nlohmann::json& seat) {
            byIndex[tars::JsonKeyInt32(indexKey, "seat index")] = SeatUserFrom(seat);
        });
    });
    return map;
}

}  // namespace Tamsel
