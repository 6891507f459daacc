// State names as numbers: the CRC-32 (the IEEE polynomial, as zip and PNG use it) of the
// name's UTF-8 bytes, read as a signed 32-bit int. A state's full path is "Layer.State".
#pragma once

#include <cstdint>
#include <string_view>

namespace Tamsel::Engine {

uint32_t Crc32(std::string_view bytes);
int32_t StringToHash(std::string_view name);

}  // namespace Tamsel::Engine
