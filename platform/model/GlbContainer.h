// The glTF binary container: a 12-byte header, a JSON chunk and an optional binary chunk.
// Checked before the model is parsed, so that sizes, counts and URIs are refused early.
#pragma once

#include <string>
#include <string_view>

#include "platform/model/ModelAsset.h"

namespace Tamsel::Model {

inline constexpr uint32_t kGlbMagic = 0x46546C67;      // "glTF"
inline constexpr uint32_t kGlbJsonChunk = 0x4E4F534A;  // "JSON"
inline constexpr uint32_t kGlbBinChunk = 0x004E4942;   // "BIN\0"

// False with the cause when the container is malformed, over the limits, or names a buffer or
// image outside itself (any URI that is not a data: URI).
bool CheckGlbContainer(std::string_view bytes, const ModelLimits& limits, std::string& error);

}  // namespace Tamsel::Model
