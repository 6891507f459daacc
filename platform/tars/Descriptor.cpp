/*
 * Looks up record fields and enum members by scanning in declared order, returning the first match
 * or null.
 */
#include "platform/tars/Descriptor.h"

namespace tamsel::tars {

const FieldInfo* RecordInfo::FieldByTag(uint32_t tag) const {
    for (const FieldInfo& f : Fields()) {
        if (f.tag == tag) return &f;
    }
    return nullptr;
}

const FieldInfo* RecordInfo::FieldByName(std::string_view name) const {
    for (const FieldInfo& f : Fields()) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

const char* EnumInfo::NameOf(int32_t value) const {
    for (const EnumMember& m : Members()) {
        // If two members share a value, the earlier one's name wins.
        if (m.value == value) return m.name;
    }
    return nullptr;
}

// A value without a member comes back as its digits, 7 as "7".
std::string EnumInfo::NameOrNumber(int32_t value) const {
    const char* name = NameOf(value);
    return name ? std::string(name) : std::to_string(value);
}

}  // namespace tamsel::tars
