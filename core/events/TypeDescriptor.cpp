/*
 * Walks declared bases depth first, to test derivation or to adjust a pointer along the path
 * found.
 */
#include "core/events/TypeDescriptor.h"

namespace Tamsel::Common {

bool TypeDescriptor::IsA(const TypeDescriptor& other) const {
    if (IsExactly(other)) return true;
    // ObjectRef stands in no base list, so UpcastTo still gives null for it unless this type is
    // ObjectRef.
    if (isClass_ && other.IsExactly(TypeOf<ObjectRef>())) return true;
    for (const auto& base : bases_) {
        if (base.type->IsA(other)) return true;
    }
    return false;
}

std::shared_ptr<void> TypeDescriptor::UpcastTo(const std::shared_ptr<void>& object, const TypeDescriptor& target) const {
    if (IsExactly(target)) return object;
    for (const auto& base : bases_) {
        if (!base.type->IsA(target)) continue;
        return base.type->UpcastTo(base.upcast(object), target);
    }
    return nullptr;
}

}  // namespace Tamsel::Common
