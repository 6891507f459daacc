// Writes a table manager as the class library's binary object serialisation writes it (for
// fixtures, the demo content and tamsel-tool tables write): each record once, referred to
// from configsDic, the generic list and dictionary in the class library's own layout, and
// the table classes in a library of the given name (readers bind classes by simple name).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/objstream/Graph.h"
#include "shell/config/ConfigTables.h"

namespace Tamsel {

inline constexpr const char* kTableLibrary = "TamselTables";

tamsel::objstream::Graph TableGraph(const ConfigTable& table, const std::string& library = kTableLibrary);
std::vector<uint8_t> WriteTableAsset(const ConfigTable& table, const std::string& library = kTableLibrary);

}  // namespace Tamsel
