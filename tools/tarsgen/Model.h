// tarsgen's model of an IDL file: records with their fields and types, enumerations, and
// the one way the generator stops on a slip (Die).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tarsgen {

namespace fs = std::filesystem;

// Writes "tarsgen: MESSAGE" to standard error and exits with status 1.
[[noreturn]] void Die(const std::string& message);

struct Type {
    enum Kind { Bool, Int32, Int64, Float, Double, String, Record, List, Map } kind;
    std::string record;          // Record
    std::shared_ptr<Type> a, b;  // List element; Map key and value
};
using TypePtr = std::shared_ptr<Type>;

struct Field {
    uint32_t tag = 0;
    std::string name;
    TypePtr type;
    std::string start;  // C++ literal of a non-standard starting value, empty for standard
    std::string startJson;
    int line = 0;
};

struct Struct {
    std::string name;
    std::vector<std::string> comment;
    std::vector<Field> fields;
    int line = 0;
};

struct EnumMember {
    std::string name;
    int64_t value;
};

struct Enum {
    std::string name;
    std::vector<std::string> comment;
    std::vector<EnumMember> members;
    int line = 0;
};

struct IdlFile {
    fs::path path;                      // absolute
    std::string rel;                    // below root, without extension: "shared/User"
    std::vector<std::string> includes;  // resolved rel names
    std::vector<Struct> structs;
    std::vector<Enum> enums;
};

}  // namespace tarsgen
