// The capture modes of the host's motion detector.
#pragma once

namespace Tamsel {

enum class AIDetectType : int { Face = 0, Body = 1, FaceAndBody = 2 };

inline bool CapturesFace(AIDetectType type) { return type != AIDetectType::Body; }
inline bool CapturesBody(AIDetectType type) { return type != AIDetectType::Face; }

}  // namespace Tamsel
