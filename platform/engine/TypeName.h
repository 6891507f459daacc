// Readable names of C++ types, used for object names and exception texts.
#pragma once

#include <string>
#include <typeinfo>

namespace Tamsel::Engine {

// The demangled name with namespaces, such as "Tamsel::Common::CoroutineHelper".
std::string QualifiedTypeName(const std::type_info& type);
// The simple name without namespaces or template arguments, such as "CoroutineHelper".
std::string SimpleTypeName(const std::type_info& type);

template <class T>
std::string SimpleTypeName() {
    return SimpleTypeName(typeid(T));
}

}  // namespace Tamsel::Engine
