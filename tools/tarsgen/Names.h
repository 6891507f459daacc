// tarsgen's C++ names and types of records and fields, and the type words of the descriptors.
#pragma once

#include <set>
#include <string>

#include "tools/tarsgen/Model.h"

namespace tarsgen {

// C++ keywords, members of the record base and names the generated code uses.
const std::set<std::string>& CppReserved();
// The accessor name of a field: the field name, with "_" added for C++ keywords and clashes.
std::string Accessor(const std::string& field, const std::string& record);
// The data member behind a field's accessors.
std::string Member(const std::string& field, const std::string& record);
std::string EnumConstant(const std::string& name);
std::string Qualified(const std::string& record);
// The C++ type of a container (std::vector or std::map) and of a list element or map entry.
std::string ContainerType(const Type& t);
std::string ElemType(const Type& t);
// The C++ type of a field (strings may be none there).
std::string FieldType(const Type& t);
bool IsScalar(const Type& t);
// The type word of the descriptors: "int32", "list of Tag", "map int32 to (map int32 to SeatUser)".
std::string TypeWord(const Type& t);
// The starting value as JSON text.
std::string StartJson(const Field& f);
// A C++ string literal of the text.
std::string CString(const std::string& s);
// The domain of an IDL file: the first folder of its name below the root.
std::string Domain(const std::string& rel);

}  // namespace tarsgen
