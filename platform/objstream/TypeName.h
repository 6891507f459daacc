// Class names as the stream writes them: a namespace, the class name (with "`N" for the
// number of generic arguments, "+" before a nested class), the generic arguments in
// brackets (each "[name, library, Version=...]"), "[]" per array level, and after a comma
// the library.
//
//   System.Collections.Generic.List`1[[Export.PoseAniConfig, Export, Version=1.0.0.0]]
//   -> namespace "System.Collections.Generic", name "List`1", one argument "PoseAniConfig"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tamsel::objstream {

struct TypeName {
    std::string ns;    // "System.Collections.Generic"; empty when there is none
    std::string name;  // the simple name: no namespace, outer class or arguments ("List`1")
    std::vector<TypeName> arguments;
    std::string library;  // the library's name without its version ("mscorlib"); may be empty
    int arrayRank = 0;    // how many "[]" follow

    // "List`1[String]" style text for messages.
    std::string Display() const;
};

// None for a name that does not read as above (or nests arguments more than 16 deep).
std::optional<TypeName> ParseTypeName(std::string_view text);

}  // namespace tamsel::objstream
