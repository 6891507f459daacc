#include "platform/tars/Descriptor.h"

namespace tamsel::tars {

const char* EnumInfo::NameOf(int32_t value) const {
    for (const EnumMember& m : Members()) {
        if (m.value == value) return m.name;
    }
    return nullptr;
}

std::string EnumInfo::NameOrNumber(int32_t value) const {
    const char* name = NameOf(value);
    return name ? std::string(name) : std::to_string(value);
}

}  // namespace tamsel::tars
