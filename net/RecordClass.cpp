/*
 * Resolves a record's protocol name through the registry, with HttpEmptyTars answered before it,
 * and gives the full name of a class.
 */
#include "net/RecordClass.h"

#include "net/HttpEmptyTars.h"
#include "platform/engine/TypeName.h"
#include "platform/tars/Descriptor.h"
#include "protocol/Registry.h"

namespace Tamsel {

RecordClass RecordClass::Named(std::string_view name) {
    if (name == "HttpEmptyTars") return Of<HttpEmptyTars>();
    const tamsel::tars::RecordInfo* info = tamsel::protocol::FindRecord(name);
    if (!info) return {};
    RecordClass out;
    // Made only for its dynamic type: typeid on a reference yields the derived class, so the
    // result equals that of Of for the same record.
    const auto sample = info->create();
    const tamsel::TarsStruct& object = *sample;
    out.type_ = &typeid(object);  // type_info objects live for the whole program
    out.create_ = info->create;
    return out;
}

std::string RecordClass::FullName() const { return type_ ? Engine::QualifiedTypeName(*type_) : std::string(); }

}  // namespace Tamsel
