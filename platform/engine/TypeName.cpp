/*
 * Turns the compiler's type names into readable ones; the simple name is cut from the qualified
 * one.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tamsel::Engine {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string SimpleTypeName(const std::type_info& type) {
    std::string name = QualifiedTypeName(type);
    // Arguments go first, since they may contain "::": "A::Box<B::C>" must yield "Box".
    if (auto angle = name.find('<'); angle != std::string::npos) name.erase(angle);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Tamsel::Engine
