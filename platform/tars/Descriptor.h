// Constant descriptors of generated records and enumerations: field tables and factories.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

// One field of a record, as the record tables give it: tag, name, type word, starting value.
struct FieldInfo {
    uint32_t tag;
    const char* name;   // the field name, letter for letter (display label, JSON member)
    const char* type;   // the type word: "int32", "string", "UserBase", "list of Tag",
                        // "map int64 to UserBase", ...
    const char* start;  // the starting value as JSON text: 0, true, "", null
};

// One record class: its name, domain (the protocol folder), fields in tag order, factory.
struct RecordInfo {
    const char* name;
    const char* domain;
    const FieldInfo* fields;
    size_t fieldCount;
    std::shared_ptr<TarsStruct> (*create)();

    std::span<const FieldInfo> Fields() const { return {fields, fieldCount}; }
};

struct EnumMember {
    const char* name;
    int32_t value;
};

// One enumeration: named int32 constants in declaration order.
struct EnumInfo {
    const char* name;
    const char* domain;
    const EnumMember* members;
    size_t memberCount;

    std::span<const EnumMember> Members() const { return {members, memberCount}; }
    // The name of the first member with this value, or null when no member has it.
    const char* NameOf(int32_t value) const;
    // The member's name, or the value's decimal digits when no member has it.
    std::string NameOrNumber(int32_t value) const;
};

}  // namespace tamsel::tars
