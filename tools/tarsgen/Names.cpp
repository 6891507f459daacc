/*
 * Maps IDL names and types to the text that stands for them in generated C++, in descriptors and
 * in JSON. Accessor, Member and EnumConstant keep names clear of the reserved words. ElemType and
 * ContainerType call each other to spell nested types, and FieldType builds on them for a record's
 * own fields. The functions depend only on their arguments and the fixed word set, so equal input
 * gives equal text.
 */
#include "tools/tarsgen/Names.h"

namespace tarsgen {

// The set is built on the first call and shared afterwards, so callers may keep the reference. A
// new name that generated code relies on belongs in this list, or a field of that name could clash
// with it.
const std::set<std::string>& CppReserved() {
    static const std::set<std::string> words = {
        "alignas",
        "alignof",
        "and",
        "and_eq",
        "asm",
        "auto",
        "bitand",
        "bitor",
        "bool",
        "break",
        "case",
        "catch",
        "char",
        "char8_t",
        "char16_t",
        "char32_t",
        "class",
        "compl",
        "concept",
        "const",
        "consteval",
        "constexpr",
        "constinit",
        "const_cast",
        "continue",
        "co_await",
        "co_return",
        "co_yield",
        "decltype",
        "default",
        "delete",
        "do",
        "double",
        "dynamic_cast",
        "else",
        "enum",
        "explicit",
        "export",
        "extern",
        "false",
        "float",
        "for",
        "friend",
        "goto",
        "if",
        "inline",
        "int",
        "long",
        "mutable",
        "namespace",
        "new",
        "noexcept",
        "not",
        "not_eq",
        "nullptr",
        "operator",
        "or",
        "or_eq",
        "private",
        "protected",
        "public",
        "register",
        "reinterpret_cast",
        "requires",
        "return",
        "short",
        "signed",
        "sizeof",
        "static",
        "static_assert",
        "static_cast",
        "struct",
        "switch",
        "template",
        "this",
        "thread_local",
        "throw",
        "true",
        "try",
        "typedef",
        "typeid",
        "typename",
        "union",
        "unsigned",
        "using",
        "virtual",
        "void",
        "volatile",
        "wchar_t",
        "while",
        "xor",
        "xor_eq",
        // members of the record base and names the generated code uses
        "WriteTo",
        "ReadFrom",
        "Display",
        "Info",
        "WriteJson",
        "ReadJson",
        "TarsStruct",
        "tars",
        "tamsel",
        "std",
        "os",
        "is",
        "out",
        "in",
        "level",
        "nlohmann",
        "kFields",
    };
    return words;
}

std::string Accessor(const std::string& field, const std::string& record) {
    // C++ does not let a member function carry the name of its class other than as a constructor,
    // so a field named like its record also gets the underscore: class becomes class_.
    if (CppReserved().count(field) || field == record) return field + "_";
    return field;
}
// Adds its underscore on top of the accessor's name, so the two differ: field score has accessor
// score and member score_.
std::string Member(const std::string& field, const std::string& record) { return Accessor(field, record) + "_"; }
std::string EnumConstant(const std::string& name) { return CppReserved().count(name) ? name + "_" : name; }

// The leading :: starts the lookup at the global namespace, so a nested namespace called tamsel
// cannot capture the name.
std::string Qualified(const std::string& record) { return "::tamsel::" + record; }

// Takes only List or Map: any other kind would fall through to the map line, which dereferences
// both a and b.
std::string ContainerType(const Type& t) {
    if (t.kind == Type::List) return "std::vector<" + ElemType(*t.a) + ">";
    return "std::map<" + ElemType(*t.a) + ", " + ElemType(*t.b) + ">";
}

// Containers and records are held by shared pointer at each level. A list of lists of int32 gives
// std::shared_ptr<std::vector<std::shared_ptr<std::vector<int32_t>>>>.
std::string ElemType(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "bool";
        case Type::Int32: return "int32_t";
        case Type::Int64: return "int64_t";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "std::string";
        case Type::Record: return "std::shared_ptr<" + Qualified(t.record) + ">";
        case Type::List:
        case Type::Map: return "std::shared_ptr<" + ContainerType(t) + ">";
    }
    return "";
}

// Only a string that is itself the field becomes optional; strings inside lists and maps stay
// plain std::string.
std::string FieldType(const Type& t) { return t.kind == Type::String ? "std::optional<std::string>" : ElemType(t); }

// Relies on the order of Type::Kind, where Bool to Double come before String. A kind added or
// moved there changes the result.
bool IsScalar(const Type& t) { return t.kind <= Type::Double; }

std::string TypeWord(const Type& t) {
    switch (t.kind) {
        case Type::Bool: return "bool";
        case Type::Int32: return "int32";
        case Type::Int64: return "int64";
        case Type::Float: return "float";
        case Type::Double: return "double";
        case Type::String: return "string";
        case Type::Record: return t.record;
        case Type::List: return "list of " + TypeWord(*t.a);
        case Type::Map: {
            // A map whose values are maps has the inner map in parentheses: map int32 to (map int32 to SeatUser).
            const std::string value = TypeWord(*t.b);
            return "map " + TypeWord(*t.a) + " to " + (t.b->kind == Type::Map ? "(" + value + ")" : value);
        }
    }
    return "";
}

// A starting value given in the IDL model wins; otherwise the kind decides, and records, lists and
// maps start as null.
std::string StartJson(const Field& f) {
    if (!f.startJson.empty()) return f.startJson;
    switch (f.type->kind) {
        case Type::Bool: return "false";
        case Type::Int32:
        case Type::Int64: return "0";
        case Type::Float:
        case Type::Double: return "0.0";
        case Type::String: return "\"\"";
        default: return "null";
    }
}

std::string CString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        // Quotes and backslashes get a backslash in front, so a\b is written as "a\\b" with its
        // quotes.
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// For shared/User the result is shared, and for a/b/C it is a. A file directly below the root has
// no slash and gets an empty domain.
std::string Domain(const std::string& rel) {
    const size_t slash = rel.find('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

}  // namespace tarsgen
