// Base of data assets: plain objects of the engine that content delivers by address and
// that hold only data (catalogue schemas, seat layouts, blend-shape settings).
#pragma once

#include <string>

#include "platform/engine/Object.h"

namespace Tamsel::Engine {

class ScriptableObject : public Object {
public:
    static constexpr const char* kTypeName = "ScriptableObject";
    ScriptableObject() = default;
};

}  // namespace Tamsel::Engine
