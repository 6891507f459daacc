// The JSON form of the body-shape exchange map, for tools and the demo: an object keyed by
// region number, each value a list of numbers, in the map's order:
//   {"4":[1.0,1.0,1.0],"3":[1.0,1.0,1.0],...}
// Floats are written as the shortest decimal that reads back as the same float.
#pragma once

#include <string>
#include <string_view>

#include "avatar/data/BodyScaleData.h"
#include "platform/engine/Result.h"

namespace Tamsel {

std::string BodyShapeToJson(const BodyShapeMap& map);
// Reads the form back. Refused, with the reason: text that is no JSON object, a key that is
// no whole number in the int range or that occurs twice, a value that is not a list of
// numbers. Keys outside the regions and short lists are kept: the rig decides about them.
Engine::Result<BodyShapeMap> BodyShapeFromJson(std::string_view text);

}  // namespace Tamsel
