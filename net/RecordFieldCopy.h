// The field-by-field copy of every protocol record, as TarsExtend::DeepClone makes it. The
// build writes one function per record (tools/recordfields, from the record registry) that
// copies its fields in the order of its field descriptors through the record's accessors:
//   - a field holding a record: none when the source has none; otherwise the destination's
//     record (a new one of the field's declared class when it has none) gets the source's
//     copied into it, by CopyRecord;
//   - any other field (numbers, texts, lists, maps) takes the source's value, so lists and
//     maps are shared afterwards, not copied.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/tars/TarsStruct.h"

namespace Tamsel::RecordFieldCopy {

// Copies `src` into `dst`, both of the record's class.
using Copy = void (*)(tamsel::TarsStruct& dst, const tamsel::TarsStruct& src);

struct Entry {
    const char* record;
    size_t fieldCount;
    Copy copy;
};

// Every protocol record, sorted by name (the generated table).
std::span<const Entry> Entries();
// The entry of the record of this name, or null.
const Entry* Find(std::string_view record);

// Copies a nested record into the destination's: the same as TarsExtend::DeepClone.
void CopyRecord(tamsel::TarsStruct& dst, const tamsel::TarsStruct& src);

template <class T>
struct IsRecordHandle : std::false_type {};
template <class T>
struct IsRecordHandle<std::shared_ptr<T>> : std::is_base_of<tamsel::TarsStruct, T> {};

// One field, F naming its accessors (TAMSEL_FIELD below).
template <class F, class R>
void CopyField(R& dst, const R& src) {
    using Held = std::remove_cvref_t<decltype(F::Get(src))>;
    if constexpr (IsRecordHandle<Held>::value) {
        const Held& from = F::Get(src);
        if (!from) {
            F::Set(dst, Held());
            return;
        }
        if (!F::Get(dst)) F::Set(dst, std::make_shared<typename Held::element_type>());
        CopyRecord(*F::Get(dst), *from);
    } else {
        F::Set(dst, F::Get(src));
    }
}

}  // namespace Tamsel::RecordFieldCopy

// The accessors of the field NAME: NAME_ where the record generator added "_" to the name
// (names of the record base or of its generated code), else NAME.
#define TAMSEL_FIELD(NAME)                                               \
    struct Field_##NAME {                                                \
        template <class R>                                               \
        static decltype(auto) Get(const R& r) {                          \
            if constexpr (requires { r.NAME##_(); }) {                   \
                return r.NAME##_();                                      \
            } else {                                                     \
                return r.NAME();                                         \
            }                                                            \
        }                                                                \
        template <class R, class V>                                      \
        static void Set(R& r, V&& v) {                                   \
            if constexpr (requires { r.NAME##_(std::forward<V>(v)); }) { \
                r.NAME##_(std::forward<V>(v));                           \
            } else {                                                     \
                r.NAME(std::forward<V>(v));                              \
            }                                                            \
        }                                                                \
    };
// A field named as a C++ keyword, whose accessors are NAME_.
#define TAMSEL_KEYWORD_FIELD(NAME)              \
    struct Field_##NAME {                       \
        template <class R>                      \
        static decltype(auto) Get(const R& r) { \
            return r.NAME##_();                 \
        }                                       \
        template <class R, class V>             \
        static void Set(R& r, V&& v) {          \
            r.NAME##_(std::forward<V>(v));      \
        }                                       \
    };
