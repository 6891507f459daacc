// The JSON texts that cross the host call channel: text maps (scene configurations, event
// parameters, page maps) in their members' order, seat lists and seat maps of SeatUser records.
// Every reader throws tamsel::tars::JsonError for text that is not JSON or not of the shape.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>
#include <nlohmann/ordered_map.hpp>

#include "protocol/rooms/Seats.h"

namespace Tamsel {

// A text-to-text map that keeps the order of its members, as the host writes and reads them.
using StringMap = nlohmann::ordered_map<std::string, std::string>;
// Seat type to seat index to the user on that seat.
using SeatMap = std::map<int32_t, std::map<int32_t, std::shared_ptr<tamsel::SeatUser>>>;

// The parsed text; "" gives JSON null.
nlohmann::json ParseHostJson(std::string_view text);

// A JSON object of texts (a number or a boolean member is taken as its JSON text, null as "");
// "" and null give an empty map.
StringMap ParseTextMap(std::string_view text);
std::string TextMapJson(const StringMap& map);

// A JSON array of SeatUser objects (a null element is none); "" and null give an empty list.
std::vector<std::shared_ptr<tamsel::SeatUser>> ParseSeatList(std::string_view text);
// A JSON object of seat types in decimal, each an object of seat indexes in decimal, each a
// SeatUser object (or null: none); "" and null give an empty map.
SeatMap ParseSeatMap(std::string_view text);

}  // namespace Tamsel
