// The scripts' helpers on protocol records: the display text of a record, and a copy of one
// record into another of the same class in which nested records are copied level by level
// while lists and maps are shared. Main thread only (one text builder serves every call).
//
//   std::string text = TarsExtend::DisplayToString(*user);
//   auto copy = std::make_shared<tamsel::UserBase>();
//   TarsExtend::DeepClone(copy, user);   // copy->roomStatus() is a new record, copy->tags() the same list
#pragma once

#include <memory>
#include <string>

#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class TarsExtend {
public:
    // The builder of DisplayToString, cleared before and after each call.
    static inline std::string sb;

    // The record's display at level 1.
    static std::string DisplayToString(const tamsel::TarsStruct& tars);

    // Copies Src into Dst field by field (RecordFieldCopy.h): a nested record of Src is
    // copied into Dst's (a new record of the field's class when Dst has none; none when Src
    // has none); numbers and texts are copied; lists and maps become Src's own. Nothing
    // happens when Dst is none. A Src that is none or of another class raises
    // Common::ArgumentException before any field is copied, as does a Dst of a class that is
    // not a protocol record.
    static void DeepClone(const std::shared_ptr<tamsel::TarsStruct>& Dst,
                          const std::shared_ptr<const tamsel::TarsStruct>& Src);
    static void DeepClone(tamsel::TarsStruct* Dst, const tamsel::TarsStruct* Src);
};

}  // namespace Tamsel
