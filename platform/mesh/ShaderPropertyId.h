// Shader property ids: one number per property name ("_MainTex", "_Contrast"), handed out on
// first request and the same for the rest of the process, so callers look a name up once and
// set material properties by number afterwards. Different names never share a number; names
// are compared exactly (case and spaces count). Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace Tamsel::Engine {

class ShaderPropertyId {
public:
    static int PropertyToID(std::string_view name);
    // The name an id was handed out for; none for a number that no name has.
    static const std::string* NameOf(int id);
};

}  // namespace Tamsel::Engine
