// Serialised fields: how data assets and the components of templates and scenes take their
// values from content, field by serialised name.
//
// A type describes its fields once, in a function found by argument-dependent lookup:
//
//   void ReadFields(FieldReader& r, ChairInfo& c) {
//       r.Read("idx", c.idx);
//       r.Read("matrix4X4", c.matrix4X4);
//   }
//
// A field missing from the content keeps the value the type was made with; a field of the
// wrong kind fails the whole read with the field's path and what was expected; fields the
// type does not read are ignored. Forms, in JSON:
//   bool, int (32-bit), int64, float, double, string (null reads as empty), enums (int),
//   vectors and quaternions ([x, y, z(, w)] or {"x": .., "y": ..}), colours ([r, g, b, a] or
//   {"r": ..}), 4x4 matrices (16 numbers row by row: e00, e01, e02, e03, e10, ...),
//   lists (arrays), insertion-ordered maps (objects; int keys written as decimal texts),
//   nested records (objects; shared_ptr<T> of a record makes one new object per entry),
//   assets (an address text, loaded when first used), and, in templates, scene objects,
//   transforms and components (a path from the template's root, "" for the root itself).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/OrderedMap.h"

namespace Tamsel::Catalog {

using Json = nlohmann::ordered_json;

// What a read of a template's components can reach: its root, to resolve object paths once
// the whole tree is built.
struct ReadContext {
    std::shared_ptr<Engine::GameObject> root;      // none while a template is only checked
    std::vector<std::function<void()>> resolvers;  // run once the tree stands
};

class FieldReader;

// How one kind of value is read. Specialised below for the built-in kinds; records use
// ReadFields.
template <class T, class = void>
struct FieldCodec;

class FieldReader {
public:
    FieldReader(const Json& object, std::string where, ReadContext& context)
        : object_(object), where_(std::move(where)), context_(context) {}

    // Reads the field when present; after a failure further reads do nothing.
    template <class T>
    void Read(const char* name, T& value) {
        if (!error_.empty() || !object_.is_object()) return;
        auto it = object_.find(name);
        if (it == object_.end()) return;
        ReadValue(*it, where_ + "." + name, value);
    }

    // Reads `node` into `value`, recording the first failure (for codecs of nested values).
    template <class T>
    bool ReadValue(const Json& node, const std::string& path, T& value) {
        if (!error_.empty()) return false;
        std::string why;
        if (!FieldCodec<T>::Read(*this, node, path, value, why)) {
            if (error_.empty()) error_ = "field " + path + ": " + why;
            return false;
        }
        return error_.empty();
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(std::string error) {
        if (error_.empty()) error_ = std::move(error);
    }
    ReadContext& context() { return context_; }
    const Json& json() const { return object_; }
    const std::string& where() const { return where_; }

private:
    const Json& object_;
    std::string where_;
    ReadContext& context_;
    std::string error_;
};

// Reads the fields of a record from a JSON object (false: the reader's error says why).
template <class T>
bool ReadRecord(const Json& object, const std::string& where, ReadContext& context, T& value, std::string& error) {
    FieldReader reader(object, where, context);
    if (!object.is_object()) {
        error = where + " is not a JSON object";
        return false;
    }
    ReadFields(reader, value);
    if (!reader.ok()) error = reader.error();
    return reader.ok();
}

namespace detail {
bool ReadNumber(const Json& node, double& out, std::string& why);
bool ReadInteger(const Json& node, int64_t min, int64_t max, int64_t& out, std::string& why);
// Components of a vector: an array of n numbers or an object with the named members.
bool ReadComponents(const Json& node, const char* const* names, int n, float* out, std::string& why);
bool ReadMatrix(const Json& node, glm::mat4& out, std::string& why);
bool CheckPath(const Json& node, std::string& path, std::string& why);
// A decimal int key ("-1", "14"); false for anything else.
bool ParseIntKey(const std::string& text, int& out);
std::shared_ptr<Engine::GameObject> ResolvePath(const ReadContext& context, const std::string& path);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static bool Read(FieldReader&, const Json& node, const std::string&, bool& value, std::string& why) {
        if (!node.is_boolean()) {
            why = "expected true or false";
            return false;
        }
        value = node.get<bool>();
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(FieldReader&, const Json& node, const std::string&, T& value, std::string& why) {
        int64_t v = 0;
        if (!detail::ReadInteger(node, static_cast<int64_t>(std::numeric_limits<T>::min()),
                                 static_cast<int64_t>(std::min<uint64_t>(std::numeric_limits<T>::max(), INT64_MAX)), v,
                                 why)) {
            return false;
        }
        value = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(FieldReader&, const Json& node, const std::string&, T& value, std::string& why) {
        int64_t v = 0;
        if (!detail::ReadInteger(node, INT32_MIN, INT32_MAX, v, why)) return false;
        value = static_cast<T>(v);
        return true;
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(FieldReader&, const Json& node, const std::string&, T& value, std::string& why) {
        double v = 0;
        if (!detail::ReadNumber(node, v, why)) return false;
        value = static_cast<T>(v);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(FieldReader&, const Json& node, const std::string&, std::string& value, std::string& why) {
        if (node.is_null()) {
            value.clear();
            return true;
        }
        if (!node.is_string()) {
            why = "expected a text";
            return false;
        }
        value = node.get<std::string>();
        return true;
    }
};

template <>
struct FieldCodec<glm::vec2> {
    static bool Read(FieldReader&, const Json& node, const std::string&, glm::vec2& value, std::string& why) {
        static const char* const kNames[] = {"x", "y"};
        return detail::ReadComponents(node, kNames, 2, &value.x, why);
    }
};
template <>
struct FieldCodec<glm::vec3> {
    static bool Read(FieldReader&, const Json& node, const std::string&, glm::vec3& value, std::string& why) {
        static const char* const kNames[] = {"x", "y", "z"};
        return detail::ReadComponents(node, kNames, 3, &value.x, why);
    }
};
// A 4-vector or a colour ({"r", "g", "b", "a"} also reads).
template <>
struct FieldCodec<glm::vec4> {
    static bool Read(FieldReader&, const Json& node, const std::string&, glm::vec4& value, std::string& why) {
        static const char* const kXyzw[] = {"x", "y", "z", "w"};
        static const char* const kRgba[] = {"r", "g", "b", "a"};
        const bool colour = node.is_object() && node.contains("r");
        return detail::ReadComponents(node, colour ? kRgba : kXyzw, 4, &value.x, why);
    }
};
template <>
struct FieldCodec<glm::quat> {
    static bool Read(FieldReader&, const Json& node, const std::string&, glm::quat& value, std::string& why) {
        static const char* const kNames[] = {"x", "y", "z", "w"};
        float xyzw[4];
        if (!detail::ReadComponents(node, kNames, 4, xyzw, why)) return false;
        value = glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
        return true;
    }
};
template <>
struct FieldCodec<glm::mat4> {
    static bool Read(FieldReader&, const Json& node, const std::string&, glm::mat4& value, std::string& why) {
        return detail::ReadMatrix(node, value, why);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path, std::vector<T>& value,
                     std::string& why) {
        if (node.is_null()) {
            value.clear();
            return true;
        }
        if (!node.is_array()) {
            why = "expected a list";
            return false;
        }
        std::vector<T> items(node.size());
        for (size_t i = 0; i < node.size(); ++i) {
            if (!r.ReadValue(node[i], path + "[" + std::to_string(i) + "]", items[i])) return false;
        }
        value = std::move(items);
        return true;
    }
};

template <class V>
struct FieldCodec<Engine::OrderedMap<std::string, V>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path,
                     Engine::OrderedMap<std::string, V>& value, std::string& why) {
        if (!node.is_object()) {
            why = "expected a JSON object";
            return false;
        }
        // Values move into the map, so object paths inside them are only checked.
        auto root = std::exchange(r.context().root, nullptr);
        Engine::OrderedMap<std::string, V> map;
        bool ok = true;
        for (auto it = node.begin(); ok && it != node.end(); ++it) {
            V v{};
            ok = r.ReadValue(it.value(), path + "[\"" + it.key() + "\"]", v);
            if (ok) map.Add(it.key(), std::move(v));
        }
        r.context().root = std::move(root);
        if (ok) value = std::move(map);
        return ok;
    }
};

template <class V>
struct FieldCodec<Engine::OrderedMap<int, V>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path, Engine::OrderedMap<int, V>& value,
                     std::string& why) {
        if (!node.is_object()) {
            why = "expected a JSON object";
            return false;
        }
        auto root = std::exchange(r.context().root, nullptr);
        Engine::OrderedMap<int, V> map;
        bool ok = true;
        for (auto it = node.begin(); ok && it != node.end(); ++it) {
            int key = 0;
            if (!detail::ParseIntKey(it.key(), key)) {
                why = "key \"" + it.key() + "\" is not an int";
                ok = false;
                break;
            }
            V v{};
            ok = r.ReadValue(it.value(), path + "[" + it.key() + "]", v);
            if (ok && !map.Add(key, std::move(v))) {
                why = "key " + it.key() + " occurs twice";
                ok = false;
            }
        }
        r.context().root = std::move(root);
        if (ok) value = std::move(map);
        return ok;
    }
};

// Scene objects, transforms and components named by their path in a template.
template <class T>
struct FieldCodec<std::shared_ptr<T>,
                  std::enable_if_t<std::is_base_of_v<Engine::Component, T> || std::is_same_v<T, Engine::GameObject> ||
                                   std::is_same_v<T, Engine::Transform>>> {
    static bool Read(FieldReader& r, const Json& node, const std::string&, std::shared_ptr<T>& value,
                     std::string& why) {
        std::string path;
        if (!detail::CheckPath(node, path, why)) return false;
        if (node.is_null()) {
            value.reset();
            return true;
        }
        ReadContext& context = r.context();
        if (!context.root) return true;  // only checked
        context.resolvers.push_back([&context, &value, path] {
            auto object = detail::ResolvePath(context, path);
            if constexpr (std::is_same_v<T, Engine::GameObject>) {
                value = object;
            } else if constexpr (std::is_same_v<T, Engine::Transform>) {
                value = object ? object->transform().shared() : nullptr;
            } else {
                value = object ? object->template GetComponent<T>() : nullptr;
            }
        });
        return true;
    }
};

// The same held weakly (a reference that does not keep its object alive).
template <class T>
struct FieldCodec<std::weak_ptr<T>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path, std::weak_ptr<T>& value,
                     std::string& why) {
        auto held = std::make_shared<std::shared_ptr<T>>();
        if (!FieldCodec<std::shared_ptr<T>>::Read(r, node, path, *held, why)) return false;
        if (node.is_null()) {
            value.reset();
            return true;
        }
        // Resolved with the others: the strong handle lives only until the weak one takes it.
        r.context().resolvers.push_back([held, &value] { value = *held; });
        return true;
    }
};

// Records held by reference: each entry a new object (null reads as none).
template <class T>
struct FieldCodec<std::shared_ptr<T>,
                  std::enable_if_t<!std::is_base_of_v<Engine::Component, T> && !std::is_same_v<T, Engine::GameObject> &&
                                   !std::is_same_v<T, Engine::Transform> && std::is_class_v<T>>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path, std::shared_ptr<T>& value,
                     std::string& why) {
        if (node.is_null()) {
            value.reset();
            return true;
        }
        auto made = std::make_shared<T>();
        if (!FieldCodec<T>::Read(r, node, path, *made, why)) return false;
        value = std::move(made);
        return true;
    }
};

// Records by value, through their ReadFields.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_void_v<decltype(ReadFields(
                                                                std::declval<FieldReader&>(), std::declval<T&>()))>>> {
    static bool Read(FieldReader& r, const Json& node, const std::string& path, T& value, std::string& why) {
        if (!node.is_object()) {
            why = "expected a JSON object";
            return false;
        }
        FieldReader nested(node, path, r.context());
        ReadFields(nested, value);
        if (!nested.ok()) {
            r.Fail(nested.error());
            return false;
        }
        return true;
    }
};

}  // namespace Tamsel::Catalog
