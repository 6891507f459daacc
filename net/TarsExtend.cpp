/*
 * Gives protocol records a display text and a field-by-field copy. DeepClone finds the copy
 * routine of Dst's class by record name through RecordFieldCopy::Find and runs it only after
 * checking that both records have the same class; CopyRecord leads back into DeepClone, so a
 * record copied through it gets the same checks.
 */
#include "net/TarsExtend.h"

#include <algorithm>
#include <typeinfo>

#include "core/cipher/ArgumentException.h"
#include "net/RecordFieldCopy.h"
#include "platform/engine/TypeName.h"
#include "platform/tars/Descriptor.h"

namespace Tamsel {

std::string TarsExtend::DisplayToString(const tamsel::TarsStruct& tars) {
    sb.clear();
    tars.Display(sb, 1);
    // A moved-from string has no defined content, hence the clear that follows.
    std::string text = std::move(sb);
    sb.clear();
    return text;
}

void TarsExtend::DeepClone(const std::shared_ptr<tamsel::TarsStruct>& Dst,
                           const std::shared_ptr<const tamsel::TarsStruct>& Src) {
    DeepClone(Dst.get(), Src.get());
}

void TarsExtend::DeepClone(tamsel::TarsStruct* Dst, const tamsel::TarsStruct* Src) {
    if (!Dst) return;
    const tamsel::tars::RecordInfo* info = Dst->Info();
    const RecordFieldCopy::Entry* entry = info ? RecordFieldCopy::Find(info->name) : nullptr;
    if (!entry)
        throw Common::ArgumentException("TarsExtend.DeepClone: " + Engine::QualifiedTypeName(typeid(*Dst)) +
                                        " is not a protocol record");
    // The fields are read from Src one by one; a record without fields reads none.
    if (entry->fieldCount == 0) return;
    if (!Src) throw Common::ArgumentException(std::string("TarsExtend.DeepClone: Src is none, Dst a ") + info->name);
    if (typeid(*Src) != typeid(*Dst))
        throw Common::ArgumentException("TarsExtend.DeepClone: Src is a " + Engine::QualifiedTypeName(typeid(*Src)) +
                                        ", Dst a " + Engine::QualifiedTypeName(typeid(*Dst)));
    entry->copy(*Dst, *Src);
}

namespace RecordFieldCopy {

// Binary search, so Entries must be sorted by record name in byte order.
const Entry* Find(std::string_view record) {
    const auto all = Entries();
    const auto it = std::lower_bound(all.begin(), all.end(), record, [](const Entry& e, std::string_view name) {
        return std::string_view(e.record) < name;
    });
    // lower_bound gives the first name not below the wanted one, which may be another name.
    return it != all.end() && std::string_view(it->record) == record ? &*it : nullptr;
}

void CopyRecord(tamsel::TarsStruct& dst, const tamsel::TarsStruct& src) { TarsExtend::DeepClone(&dst, &src); }

}  // namespace RecordFieldCopy

}  // namespace Tamsel
