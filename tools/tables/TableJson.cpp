/*
 * Turns a table manager into ordered JSON and builds one back from it. Both ways, overloads follow
 * the C++ type of a value: a record's VisitFields hands over named members, and nested lists and
 * records recurse. The manager's class is found by dynamic_cast when writing and by the "class"
 * text when reading. While reading, a path such as PoseAniConfigMgr.configs[2].Id grows with the
 * depth, and the first mismatch throws JsonFormError, which TableFromJson turns into its error
 * text. An id table's configs must be read before its configsDic, whose entries are matched with
 * the records held there.
 */
#include "tools/tables/TableJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace Tamsel {
namespace {

using Json = nlohmann::ordered_json;

// A type of its own, so that TableFromJson catches bad input and lets other runtime errors
// through.
class JsonFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw JsonFormError(where + ": " + what); }

template <class T>
struct IsList : std::false_type {};
template <class E>
struct IsList<TableList<E>> : std::true_type {};

// The overloads call each other for nested lists and records.
template <class R>
Json ToJson(const std::shared_ptr<R>& record);
template <class E>
Json ToJson(const TableList<E>& list);
template <class R>
void FromJson(const Json& j, std::shared_ptr<R>& out, const std::string& where);
template <class E>
void FromJson(const Json& j, TableList<E>& out, const std::string& where);

// --- to JSON

Json FloatJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // The float's shortest text read as a double prints as that text.
    char buf[32];
    // 0.1f cast straight to double would print as 0.10000000149011612; going through the text
    // "0.1" gives the double that prints as 0.1. to_chars writes no terminating zero, hence the
    // string made from the range before strtod.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

Json ToJson(int32_t v) { return v; }
Json ToJson(float v) { return FloatJson(v); }
Json ToJson(bool v) { return v; }
Json ToJson(const TableText& v) { return v ? Json(*v) : Json(nullptr); }
Json ToJson(const Vector3_Custom& v) {
    return Json{{"x", FloatJson(v.x)}, {"y", FloatJson(v.y)}, {"z", FloatJson(v.z)}};
}

template <class R>
Json ToJson(const std::shared_ptr<R>& record) {
    if (!record) return nullptr;
    Json out = Json::object();
    // VisitFields passes a pointer to member, so the type of the field picks the overload. The
    // ordered JSON keeps the fields in the order of the visit.
    R::VisitFields([&](const char* name, auto member) { out[name] = ToJson((*record).*member); });
    return out;
}

template <class E>
Json ToJson(const TableList<E>& list) {
    if (!list) return nullptr;
    Json out = Json::array();
    for (const E& element : *list) out.push_back(ToJson(element));
    return out;
}

template <class K, class V>
Json ToJson(const std::optional<OrderedMap<K, V>>& map) {
    if (!map) return nullptr;
    Json out = Json::object();
    for (const auto& [key, value] : *map) {
        // JSON object keys are text, so an int32 key such as -5 becomes "-5"; KeyOf reads that
        // form back.
        if constexpr (std::is_same_v<K, int32_t>) {
            out[std::to_string(key)] = ToJson(value);
        } else {
            out[key] = ToJson(value);
        }
    }
    return out;
}

// --- from JSON

void FromJson(const Json& j, int32_t& out, const std::string& where) {
    // A number written as 1.0 is a floating-point value to the JSON library and is refused here,
    // even though it is whole.
    if (!j.is_number_integer()) Fail(where, "is not an integer");
    // An unsigned value is capped at 2^40 before the cast: that still fits int64 and still fails
    // the range check below. Uncapped, 18446744073709551615 would turn into -1 and pass.
    const auto value = j.is_number_unsigned()
                           ? static_cast<int64_t>(std::min<uint64_t>(j.get<uint64_t>(), uint64_t{1} << 40))
                           : j.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        Fail(where, "is out of the 32-bit range");
    }
    out = static_cast<int32_t>(value);
}

void FromJson(const Json& j, float& out, const std::string& where) {
    // Whole numbers are taken as well, so 1 reads as 1.0f. The three texts are those FloatJson
    // writes for values JSON has no number for.
    if (j.is_number()) {
        out = static_cast<float>(j.get<double>());
    } else if (j == "NaN") {
        out = std::numeric_limits<float>::quiet_NaN();
    } else if (j == "Infinity") {
        out = std::numeric_limits<float>::infinity();
    } else if (j == "-Infinity") {
        out = -std::numeric_limits<float>::infinity();
    } else {
        Fail(where, "is not a number");
    }
}

void FromJson(const Json& j, bool& out, const std::string& where) {
    if (!j.is_boolean()) Fail(where, "is not true or false");
    out = j.get<bool>();
}

void FromJson(const Json& j, TableText& out, const std::string& where) {
    if (j.is_null()) {
        out.reset();
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        Fail(where, "is not a text or null");
    }
}

void FromJson(const Json& j, Vector3_Custom& out, const std::string& where) {
    if (!j.is_object()) Fail(where, "is not an object of x, y and z");
    for (const auto& [key, value] : j.items()) {
        // A member that is left out keeps the value `out` came with, so {"y": 1.5} changes y
        // alone.
        float* field = key == "x" ? &out.x : key == "y" ? &out.y : key == "z" ? &out.z : nullptr;
        if (!field) Fail(where, "has no member " + key);
        FromJson(value, *field, where + "." + key);
    }
}

template <class R>
void FromJson(const Json& j, std::shared_ptr<R>& out, const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) Fail(where, std::string("is not a ") + R::kClassName);
    // Starts from a new record, so fields missing from the JSON keep what its constructor gave
    // them.
    out = std::make_shared<R>();
    size_t known = 0;
    R::VisitFields([&](const char* name, auto member) {
        const auto it = j.find(name);
        // Leaves the lambda for this field alone; the visit goes on with the next one.
        if (it == j.end()) return;
        ++known;
        FromJson(*it, (*out).*member, where + "." + name);
    });
    // Object keys are unique, so when as many fields were found as the object has members, none is
    // unknown. Otherwise a second visit looks for the first key that no field has, to name it in
    // the error.
    if (known != j.size()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            bool found = false;
            R::VisitFields([&](const char* name, auto) { found = found || key == name; });
            if (!found) Fail(where, std::string(R::kClassName) + " has no field " + key);
        }
    }
}

template <class E>
void FromJson(const Json& j, TableList<E>& out, const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_array()) Fail(where, "is not a list or null");
    // An empty array gives a list with no elements, while null gives no list; TableToJson writes
    // the two differently. The list gets its full size first, so that elements are read in place.
    out.emplace();
    out->resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) FromJson(j[i], (*out)[i], where + "[" + std::to_string(i) + "]");
}

// Turns a dictionary key into its number, and takes one spelling per number. from_chars reads
// "007" as 7 and "-0" as 0, but to_string gives back "7" and "0", so both are refused. Without
// that comparison two different JSON keys could name the same entry. "12x" fails because the parse
// stops before the end.
int32_t KeyOf(const std::string& text, const std::string& where) {
    int32_t key = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), key);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || std::to_string(key) != text) {
        Fail(where, "the key \"" + text + "\" is not a 32-bit integer in its plain form");
    }
    return key;
}

// An id table's configsDic; a record equal to one of configs is that record.
template <class R>
void FromJson(const Json& j, std::optional<OrderedMap<int32_t, std::shared_ptr<R>>>& out,
              const TableList<std::shared_ptr<R>>& configs, const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) Fail(where, "is not an object or null");
    out.emplace();
    for (const auto& [text, value] : j.items()) {
        const std::string at = where + "." + text;
        std::shared_ptr<R> record;
        FromJson(value, record, at);
        // TableWriter tells records apart by address, so an equal copy would be written a second
        // time. The first equal record of configs takes the place of the new one; without a match,
        // the dictionary keeps its own record.
        if (record && configs) {
            for (const auto& held : *configs) {
                if (held && *held == *record) {
                    record = held;
                    break;
                }
            }
        }
        out->Add(KeyOf(text, at), std::move(record));
    }
}

void FromJson(const Json& j, std::optional<OrderedMap<std::string, TableText>>& out, const std::string& where) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_object()) Fail(where, "is not an object or null");
    out.emplace();
    for (const auto& [key, value] : j.items()) {
        TableText text;
        FromJson(value, text, where + "." + key);
        out->Add(key, std::move(text));
    }
}

template <class M>
std::shared_ptr<ConfigTable> ManagerFromJson(const Json& j) {
    auto manager = std::make_shared<M>();
    const std::string where = M::kClassName;
    for (const auto& [key, value] : j.items()) {
        // "configs" is accepted just for manager classes that have such a member; elsewhere it
        // counts as unknown.
        const bool known =
            key == "class" || key == "configsDic" || (key == "configs" && requires { manager->configs; });
        if (!known) Fail(where, "has no member " + key);
    }
    if constexpr (requires { manager->configs; }) {
        if (const auto it = j.find("configs"); it != j.end()) FromJson(*it, manager->configs, where + ".configs");
        if (const auto it = j.find("configsDic"); it != j.end()) {
            // A configsDic that is present is used as it stands, even when null, and nothing is
            // added to it from configs.
            FromJson(*it, manager->configsDic, manager->configs, where + ".configsDic");
        } else if (manager->configs) {
            for (const auto& record : *manager->configs) {
                // Records with Ids 3 and 5 become entries 3 and 5 that share the list's records;
                // null list entries are skipped. Add returns false for an Id already held, which
                // ends the reading. The new manager must start with a dictionary in place for
                // this.
                if (record && !manager->configsDic->Add(record->Id, record)) {
                    Fail(where, "configs holds Id " + std::to_string(record->Id) + " twice");
                }
            }
        }
    } else {
        if (const auto it = j.find("configsDic"); it != j.end())
            FromJson(*it, manager->configsDic, where + ".configsDic");
    }
    return manager;
}

}  // namespace

nlohmann::ordered_json TableToJson(const ConfigTable& table) {
    Json out = Json::object();
    out["class"] = table.ClassName();
    // The lambda runs for each table class with the type as its argument, and the cast lets the
    // matching one write its members.
    ForEachTableClass([&]<class M>(std::type_identity<M>) {
        const auto* manager = dynamic_cast<const M*>(&table);
        if (!manager) return;
        if constexpr (requires { manager->configs; }) out["configs"] = ToJson(manager->configs);
        out["configsDic"] = ToJson(manager->configsDic);
    });
    return out;
}

// `error` is set just when a form error is caught, and keeps its old text on success.
std::shared_ptr<ConfigTable> TableFromJson(const nlohmann::ordered_json& json, std::string& error) {
    try {
        if (!json.is_object()) Fail("the table", "is not a JSON object");
        const auto it = json.find("class");
        if (it == json.end() || !it->is_string()) Fail("the table", "has no \"class\" text");
        const std::string name = it->get<std::string>();
        std::shared_ptr<ConfigTable> table;
        ForEachTableClass([&]<class M>(std::type_identity<M>) {
            if (!table && name == M::kClassName) table = ManagerFromJson<M>(json);
        });
        if (!table) Fail("the table", "no table class is named " + name);
        return table;
    } catch (const JsonFormError& e) {
        error = e.what();
        return nullptr;
    }
}

}  // namespace Tamsel
