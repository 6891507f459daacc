// The JSON form of a table manager, as tamsel-tool tables prints and reads it:
//
//   {"class": "PoseAniConfigMgr",
//    "configs": [{"Id": 1, "Name": "wave", ..., "Offsets": [{"x": 0, "y": 1.5, "z": 0}]}],
//    "configsDic": {"1": {"Id": 1, ...}}}
//
// Records with their fields by name; lists as arrays and texts as strings (none as null, so
// an empty list and none differ); Vector3_Custom as {"x","y","z"}; the dictionary's keys as
// text; a float that is not finite as "NaN", "Infinity" or "-Infinity".
//
// Reading it back, a record of configsDic that equals one of configs is that record (the
// stream then holds it once), fields left out keep their starting values, and a missing
// "configsDic" of an id table is made from configs by Id, as the export tool's Add does.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/config/ConfigTables.h"

namespace Tamsel {

nlohmann::ordered_json TableToJson(const ConfigTable& table);

// None, with the reason in `error`, for JSON that is no table of the nine classes.
std::shared_ptr<ConfigTable> TableFromJson(const nlohmann::ordered_json& json, std::string& error);

}  // namespace Tamsel
