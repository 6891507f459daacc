// tarsgen's checker: names and references across an IDL file and the files it includes.
#pragma once

#include "tools/tarsgen/Loader.h"

namespace tarsgen {

// Checks names and references: records used by a file come from it or its includes, no name
// is defined twice among them, and no field has an enumeration as its type.
void Check(const Loader& loader, const IdlFile& file);

}  // namespace tarsgen
