// Constant descriptors of generated records and enumerations: field tables with typed
// descriptions of each field, and factories. The display form, the JSON form and the place of
// a decode failure are driven by them (Display.cpp, Json.cpp, InputStream.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

struct RecordInfo;

// How a field or element is held: scalars by value, a string field as
// std::optional<std::string> (a list element or map key as std::string), a record as
// std::shared_ptr<Record>, a list as std::shared_ptr<std::vector<Element>>, a map as
// std::shared_ptr<std::map<Key, Value>>.
enum class Kind : uint8_t { Bool, Int32, Int64, Float, Double, String, Record, List, Map };

// Operations on the handle (std::shared_ptr) of a record of one type, type-erased.
struct RecordOps {
    const TarsStruct* (*get)(const void* handle);  // the record, or null when none
    TarsStruct* (*make)(void* handle);             // a new record (its starting values) into the handle
    void (*reset)(void* handle);                   // none
};

// Operations on the handle (std::shared_ptr) of a list or map of one type, type-erased.
struct ContainerOps {
    const void* (*get)(const void* handle);  // the container, or null when none
    void* (*make)(void* handle);             // a new empty container into the handle
    void (*reset)(void* handle);             // none
    size_t (*size)(const void* container);
    // Lists: the element at an index; a new default element at the end.
    const void* (*at)(const void* container, size_t index);
    void* (*append)(void* container);
    // Maps: each entry in key order; the value under a key, made when new.
    void (*forEach)(const void* container, void* context,
                    void (*visit)(void* context, const void* key, const void* value));
    void* (*slot)(void* container, const void* key);
};

// The type of a field or element.
struct TypeInfo {
    Kind kind;
    const RecordInfo* record;          // Record: its descriptor
    const RecordOps* recordOps;        // Record
    const TypeInfo* element;           // List: the element type; Map: the key type
    const TypeInfo* value;             // Map: the value type
    const ContainerOps* containerOps;  // List and Map
};

// One field of a record, as its record definition gives it: tag, name, type word, starting
// value; and how it is held: its typed description and its place in the record's object.
struct FieldInfo {
    uint32_t tag;
    const char* name;   // the field name, letter for letter (display label, JSON member)
    const char* type;   // the type word: "int32", "string", "UserBase", "list of Tag",
                        // "map int64 to UserBase", ...
    const char* start;  // the starting value as JSON text: 0, true, "", null
    const TypeInfo* typeInfo = nullptr;
    size_t offset = 0;  // of the member from the record's own object (RecordInfo::self)
};

// One record class: its name, domain (the protocol folder), fields in tag order, factory.
struct RecordInfo {
    const char* name;
    const char* domain;
    const FieldInfo* fields;
    size_t fieldCount;
    std::shared_ptr<TarsStruct> (*create)();
    // The record's own object, where its fields lie at their offsets.
    void* (*self)(const TarsStruct* record) = nullptr;

    std::span<const FieldInfo> Fields() const { return {fields, fieldCount}; }
    // The field with this tag or name, or null.
    const FieldInfo* FieldByTag(uint32_t tag) const;
    const FieldInfo* FieldByName(std::string_view name) const;
    // Where a field is held in a record of this class.
    void* FieldOf(const TarsStruct& record, const FieldInfo& field) const {
        return static_cast<char*>(self(&record)) + field.offset;
    }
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

// The types of scalar fields and elements, shared by every record.
inline constexpr TypeInfo kTypeBool{Kind::Bool, nullptr, nullptr, nullptr, nullptr, nullptr};
inline constexpr TypeInfo kTypeInt32{Kind::Int32, nullptr, nullptr, nullptr, nullptr, nullptr};
inline constexpr TypeInfo kTypeInt64{Kind::Int64, nullptr, nullptr, nullptr, nullptr, nullptr};
inline constexpr TypeInfo kTypeFloat{Kind::Float, nullptr, nullptr, nullptr, nullptr, nullptr};
inline constexpr TypeInfo kTypeDouble{Kind::Double, nullptr, nullptr, nullptr, nullptr, nullptr};
inline constexpr TypeInfo kTypeString{Kind::String, nullptr, nullptr, nullptr, nullptr, nullptr};

// The operations of the handles of one record type, list type and map type; the generated
// sources name them in their type descriptors.
template <typename T>
inline constexpr RecordOps kRecordOps{
    [](const void* handle) -> const TarsStruct* { return static_cast<const std::shared_ptr<T>*>(handle)->get(); },
    [](void* handle) -> TarsStruct* {
        auto& h = *static_cast<std::shared_ptr<T>*>(handle);
        h = std::make_shared<T>();
        return h.get();
    },
    [](void* handle) { static_cast<std::shared_ptr<T>*>(handle)->reset(); },
};

template <typename E>
inline constexpr ContainerOps kListOps{
    [](const void* handle) -> const void* {
        return static_cast<const std::shared_ptr<std::vector<E>>*>(handle)->get();
    },
    [](void* handle) -> void* {
        auto& h = *static_cast<std::shared_ptr<std::vector<E>>*>(handle);
        h = std::make_shared<std::vector<E>>();
        return h.get();
    },
    [](void* handle) { static_cast<std::shared_ptr<std::vector<E>>*>(handle)->reset(); },
    [](const void* list) -> size_t { return static_cast<const std::vector<E>*>(list)->size(); },
    [](const void* list, size_t index) -> const void* {
        if constexpr (std::is_same_v<E, bool>) {
            // A list of bools keeps no bools of its own to point at.
            static const bool values[2] = {false, true};
            return &values[(*static_cast<const std::vector<E>*>(list))[index] ? 1 : 0];
        } else {
            return &(*static_cast<const std::vector<E>*>(list))[index];
        }
    },
    [](void* list) -> void* {
        if constexpr (std::is_same_v<E, bool>) {
            return nullptr;  // not reached: no record holds a list of bools
        } else {
            return &static_cast<std::vector<E>*>(list)->emplace_back();
        }
    },
    nullptr,
    nullptr,
};

template <typename K, typename V>
inline constexpr ContainerOps kMapOps{
    [](const void* handle) -> const void* {
        return static_cast<const std::shared_ptr<std::map<K, V>>*>(handle)->get();
    },
    [](void* handle) -> void* {
        auto& h = *static_cast<std::shared_ptr<std::map<K, V>>*>(handle);
        h = std::make_shared<std::map<K, V>>();
        return h.get();
    },
    [](void* handle) { static_cast<std::shared_ptr<std::map<K, V>>*>(handle)->reset(); },
    [](const void* map) -> size_t { return static_cast<const std::map<K, V>*>(map)->size(); },
    nullptr,
    nullptr,
    [](const void* map, void* context, void (*visit)(void* context, const void* key, const void* value)) {
        for (const auto& [key, value] : *static_cast<const std::map<K, V>*>(map)) visit(context, &key, &value);
    },
    [](void* map, const void* key) -> void* {
        auto& m = *static_cast<std::map<K, V>*>(map);
        return &(m.insert_or_assign(*static_cast<const K*>(key), V{}).first->second);
    },
};

}  // namespace tamsel::tars
