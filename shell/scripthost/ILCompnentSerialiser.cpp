/*
 * Stores typed field values in two parallel lists: a key made of name and type in one, and the
 * record holding the value at the same index in the other. A write finds the key, then the field's
 * type picks the record's member and the conversion or check; a read uses the same mapping
 * backwards. JSON input goes through those same writes on a temporary serialiser, which replaces
 * the contents only once all of it was accepted. Awake then passes the component to a script entry
 * point, provided that the lists have equal length and the script runtime is open.
 */
#include "shell/scripthost/ILCompnentSerialiser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/Console.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ScriptError.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/scripthost/LitJsonExtends.h"

using Tamsel::Engine::Console;
using Tamsel::Script::InvalidCastError;
using Field = ILCompnentSerialiser::Field;
using FieldType = ILCompnentSerialiser::FieldType;
using Value = ILCompnentSerialiser::Value;

namespace {

// Indexed by the variant's index(), so the order must follow the alternatives of Value; a new
// alternative needs its name at the matching place.
const char* kValueKinds[] = {"none",   "Boolean", "Int32",   "Int64",   "Single", "Double",
                             "String", "Vector2", "Vector3", "Vector4", "Object"};

// Writing a bool to a Single field called speed reads "a Boolean cannot be stored in speed
// (Single)". As it never returns, functions with a result can end in a call to it.
[[noreturn]] void WrongKind(const Field& field, const Value& value) {
    throw InvalidCastError(std::string("Specified cast is not valid: a ") + kValueKinds[value.index()] +
                           " cannot be stored in " + field.name + " (" + field.typeName + ")");
}

// The general numeric conversion to a 32-bit integer: floating values rounded to the nearest
// integer (halves to the even one), none 0, out of range an error.
int32_t ToInt32(const Field& field, const Value& value) {
    auto checked = [&](long double v) -> int32_t {
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too. The test must come before the cast, which is undefined for values outside
        // the range.
        if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) {
            throw InvalidCastError("Value was either too large or too small for an Int32: " + field.name);
        }
        return static_cast<int32_t>(v);
    };
    if (std::holds_alternative<std::monostate>(value)) return 0;
    if (auto* v = std::get_if<int32_t>(&value)) return *v;
    if (auto* v = std::get_if<int64_t>(&value)) return checked(static_cast<long double>(*v));
    if (auto* v = std::get_if<bool>(&value)) return *v ? 1 : 0;
    // Rounding comes before the range check: 2.5 becomes 2 and 3.5 becomes 4, while a double of
    // 2147483647.4 still fits and 2147483647.6 does not.
    if (auto* v = std::get_if<float>(&value)) return checked(std::nearbyint(static_cast<long double>(*v)));
    if (auto* v = std::get_if<double>(&value)) return checked(std::nearbyint(static_cast<long double>(*v)));
    if (auto* v = std::get_if<std::string>(&value)) {
        int32_t parsed = 0;
        const auto end = v->data() + v->size();
        const auto [ptr, ec] = std::from_chars(v->data(), end, parsed);
        // The whole text must be one decimal number. "12" gives 12, but "12a", " 12", "+5" and the
        // empty text fail, and so does "3000000000", which from_chars reports as out of range.
        if (ec != std::errc() || ptr != end)
            throw InvalidCastError("Input string was not in a correct format: " + field.name);
        return parsed;
    }
    WrongKind(field, value);
}

// Takes the exact kind without converting, so an int32 for a Single field throws. The result
// refers into the given value and is valid only as long as that value is.
template <class T>
const T& Expect(const Field& field, const Value& value) {
    if (auto* v = std::get_if<T>(&value)) return *v;
    WrongKind(field, value);
}

}  // namespace

// These names become part of the stored keys, so changing one makes entries saved under the old
// name unfindable. Other shares the name Object.
const char* FieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Single: return "Single";
        case FieldType::Int32: return "Int32";
        case FieldType::Boolean: return "Boolean";
        case FieldType::String: return "String";
        case FieldType::Vector2: return "Vector2";
        case FieldType::Vector3: return "Vector3";
        case FieldType::Vector4: return "Vector4";
        case FieldType::Color: return "Color";
        case FieldType::Object: return "Object";
        case FieldType::Other: return "Object";
    }
    // Reached only for a number that is no enumerator of FieldType.
    return "Object";
}

Field Field::Of(std::string name, FieldType type) {
    Field field;
    field.name = std::move(name);
    field.type = type;
    field.typeName = FieldTypeName(type);
    // Decides the prefix of the full name: Int32 becomes System.Int32, Vector3 becomes
    // Engine.Vector3.
    const bool engine = type == FieldType::Vector2 || type == FieldType::Vector3 || type == FieldType::Vector4 ||
                        type == FieldType::Color || type == FieldType::Object;
    field.typeFullName = (engine ? "Engine." : "System.") + field.typeName;
    return field;
}

// Describes a field whose type names come from the caller. Without isEngineObject it becomes
// Other, which can have a key but whose value the setter and getter only report as unsupported.
Field Field::OfType(std::string name, std::string shortName, std::string fullName, bool isEngineObject) {
    Field field;
    field.name = std::move(name);
    field.type = isEngineObject ? FieldType::Object : FieldType::Other;
    field.typeName = std::move(shortName);
    field.typeFullName = std::move(fullName);
    return field;
}

// A field hp of type Int32 gives "hp+Int32"; no field gives an empty text. Only the short type
// name goes in, so two types that differ just in their full names share a key.
std::string ILCompnentSerialiser::GetFieldNameInfo(const Field* field) {
    return field ? field->name + "+" + field->typeName : std::string();
}

// Searches from the front, so the first of two equal keys wins. Because the type is part of the
// key, hp as Int32 and hp as Single are separate entries.
int ILCompnentSerialiser::IndexOf(const Field& field) const {
    const std::string key = GetFieldNameInfo(&field);
    for (size_t i = 0; i < SerializedFieldNameInfos.size(); ++i) {
        if (SerializedFieldNameInfos[i] == key) return static_cast<int>(i);
    }
    return -1;
}

// An existing entry keeps its value and initial is ignored. For a new one, key and record are both
// appended before the value is set, since SetFieldValue checks the index against both lists. The
// index comes from the name list, so it fits the new record only if the lists were equally long
// before.
int ILCompnentSerialiser::AddFieldIfNotExist(const Field& field, const Value& initial) {
    if (const int index = IndexOf(field); index >= 0) return index;
    SerializedFieldNameInfos.push_back(GetFieldNameInfo(&field));
    SerializedFieldValues.push_back(std::make_shared<SerializedTypeStruct>());
    const int index = static_cast<int>(SerializedFieldNameInfos.size()) - 1;
    SetFieldValue(index, field, initial);
    return index;
}

// A field without an entry is passed over silently; adding one is left to AddFieldIfNotExist.
void ILCompnentSerialiser::SetFieldValue(const Field& field, const Value& value) {
    if (const int index = IndexOf(field); index >= 0) SetFieldValue(index, field, value);
}

void ILCompnentSerialiser::SetFieldValue(int index, const Field& field, const Value& value) {
    // Both sizes are tested because the scripts can lengthen or clear each list separately. An
    // index outside either one is ignored without an error.
    if (index < 0 || index >= static_cast<int>(SerializedFieldNameInfos.size()) ||
        index >= static_cast<int>(SerializedFieldValues.size())) {
        return;
    }
    auto& slot = SerializedFieldValues[static_cast<size_t>(index)];
    if (!slot) slot = std::make_shared<SerializedTypeStruct>();
    // Only Int32 converts between kinds. String and Object also accept none, as an empty text and
    // a null pointer; the remaining supported types throw on anything but their exact kind, none
    // included.
    switch (field.type) {
        case FieldType::Single: slot->baseValue.set_floatValue(Expect<float>(field, value)); return;
        case FieldType::Int32: slot->baseValue.set_intValue(ToInt32(field, value)); return;
        case FieldType::Boolean: slot->baseValue.set_boolValue(Expect<bool>(field, value)); return;
        case FieldType::String:
            slot->stringValue =
                std::holds_alternative<std::monostate>(value) ? std::string() : Expect<std::string>(field, value);
            return;
        case FieldType::Vector2: slot->unityValue.set_vector2Value(Expect<glm::vec2>(field, value)); return;
        case FieldType::Vector3: slot->unityValue.set_vector3Value(Expect<glm::vec3>(field, value)); return;
        case FieldType::Vector4:
        // Colours are written through the vector4 accessor, and GetFieldValue reads them through
        // the same one; the two switches have to stay in agreement.
        case FieldType::Color: slot->unityValue.set_vector4Value(Expect<glm::vec4>(field, value)); return;
        case FieldType::Object:
            slot->objectValue = std::holds_alternative<std::monostate>(value)
                                    ? nullptr
                                    : Expect<std::shared_ptr<Tamsel::Engine::Object>>(field, value);
            return;
        case FieldType::Other: break;
    }
    // Unsupported types are logged rather than thrown, so the caller carries on.
    Console::LogError("SetFieldValue: " + field.name + " 未实现的类型定义：" + field.typeFullName);
}

// Gives none for a field that has no entry, which a caller can tell apart from a stored 0 or empty
// text.
Value ILCompnentSerialiser::GetFieldValue(const Field& field) const {
    const int index = IndexOf(field);
    return index < 0 ? Value() : GetFieldValue(index, field);
}

Value ILCompnentSerialiser::GetFieldValue(int index, const Field& field) const {
    // An empty record slot also reads as none. Unlike the setter, this const method does not
    // create a record for it.
    if (index < 0 || index >= static_cast<int>(SerializedFieldNameInfos.size()) ||
        index >= static_cast<int>(SerializedFieldValues.size()) || !SerializedFieldValues[static_cast<size_t>(index)]) {
        return {};
    }
    const auto& slot = *SerializedFieldValues[static_cast<size_t>(index)];
    switch (field.type) {
        case FieldType::Single: return slot.baseValue.floatValue();
        case FieldType::Int32: return slot.baseValue.intValue();
        case FieldType::Boolean: return slot.baseValue.boolValue();
        case FieldType::String: return slot.stringValue;
        case FieldType::Vector2: return slot.unityValue.vector2Value();
        case FieldType::Vector3: return slot.unityValue.vector3Value();
        case FieldType::Vector4:
        case FieldType::Color: return slot.unityValue.vector4Value();
        case FieldType::Object: return slot.objectValue;
        case FieldType::Other: break;
    }
    Console::LogError("GetFieldValue: " + field.name + " 未实现的类型定义：" + field.typeFullName);
    return {};
}

// Empties both lists together so that they stay parallel; NameSpace, FullTypeName and TypeName are
// kept.
void ILCompnentSerialiser::Clear() {
    SerializedFieldNameInfos.clear();
    SerializedFieldValues.clear();
}

namespace {

// The type names JSON may use, spelled as FieldTypeName gives them. Object and Other are left out,
// so FromJsonValue refuses fields of those types.
const std::pair<const char*, FieldType> kJsonTypes[] = {
    {"Single", FieldType::Single},   {"Int32", FieldType::Int32},     {"Boolean", FieldType::Boolean},
    {"String", FieldType::String},   {"Vector2", FieldType::Vector2}, {"Vector3", FieldType::Vector3},
    {"Vector4", FieldType::Vector4}, {"Color", FieldType::Color}};

// Turns a JSON value into the nearest Value kind. Apart from vectors and Single, the wanted type
// is not checked here but by SetFieldValue: 2.5 for an Int32 passes as a double and is rounded to
// 2 there, while 1 for a Boolean is refused there.
Value JsonValue(const nlohmann::json& json, FieldType type, const std::string& name) {
    // Demands exactly n numbers. Components beyond n stay 0 and are cut off again when the result
    // is narrowed to vec2 or vec3.
    auto vector = [&](size_t n) {
        if (!json.is_array() || json.size() != n)
            throw std::invalid_argument(name + ": expected " + std::to_string(n) + " numbers");
        float c[4] = {0, 0, 0, 0};
        for (size_t i = 0; i < n; ++i) {
            if (!json[i].is_number())
                throw std::invalid_argument(name + ": expected " + std::to_string(n) + " numbers");
            c[i] = LitJsonExtends::ImportFloat(json[i].get<double>());
        }
        return glm::vec4(c[0], c[1], c[2], c[3]);
    };
    // Vectors are settled before the null test, so a null or absent value is an error for them.
    switch (type) {
        case FieldType::Vector2: return glm::vec2(vector(2));
        case FieldType::Vector3: return glm::vec3(vector(3));
        case FieldType::Vector4:
        case FieldType::Color: return vector(4);
        default: break;
    }
    // None then means 0 for Int32 and an empty text for String, but Single and Boolean refuse it
    // when it is stored.
    if (json.is_null()) return std::monostate();
    if (json.is_boolean()) return json.get<bool>();
    if (json.is_number_integer()) {
        // A whole number such as 3 must become a float here, because the setter takes nothing else
        // for a Single.
        if (type == FieldType::Single) return LitJsonExtends::ImportFloat(json.get<double>());
        // A value above the int64 maximum would not survive being read as int64. Smaller ones such
        // as 3000000000 pass here and meet the range check of ToInt32.
        if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
            throw std::invalid_argument(name + ": number out of range");
        }
        return json.get<int64_t>();
    }
    if (json.is_number()) {
        if (type == FieldType::Single) return LitJsonExtends::ImportFloat(json.get<double>());
        return json.get<double>();
    }
    if (json.is_string()) return json.get<std::string>();
    // JSON objects end here, as do arrays given for a type that is not a vector.
    throw std::invalid_argument(name + ": unsupported value");
}

}  // namespace

bool ILCompnentSerialiser::FromJson(std::string_view text, std::string& error) {
    // With exceptions switched off, the parser reports malformed text as a discarded value, which
    // is tested next.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not JSON";
        return false;
    }
    return FromJsonValue(json, error);
}

// Replaces the whole contents instead of merging: without a fields entry both lists end up empty.
// The error text is written only when the result is false.
bool ILCompnentSerialiser::FromJsonValue(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = "the serialiser must be a JSON object";
        return false;
    }
    // Filled into a copy first: a bad input changes nothing.
    ILCompnentSerialiser filled;
    try {
        // A missing or null entry reads as an empty text; any other kind that is not a text stops
        // the import.
        auto text = [&](const char* key) {
            const auto it = json.find(key);
            if (it == json.end() || it->is_null()) return std::string();
            if (!it->is_string()) throw std::invalid_argument(std::string(key) + " must be a text");
            return it->get<std::string>();
        };
        filled.NameSpace = text("NameSpace");
        filled.FullTypeName = text("FullTypeName");
        filled.TypeName = text("TypeName");
        if (const auto fields = json.find("fields"); fields != json.end()) {
            if (!fields->is_array()) throw std::invalid_argument("fields must be a list");
            // Entries are matched by name and type together: hp as Int32 given as 1 and then as 2
            // leaves one entry holding 2, whereas hp as Int32 and hp as Single leave two.
            for (const auto& entry : *fields) {
                if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
                    !entry.contains("type") || !entry["type"].is_string()) {
                    throw std::invalid_argument("every field needs a text name and type");
                }
                const std::string name = entry["name"].get<std::string>();
                const std::string type = entry["type"].get<std::string>();
                const FieldType* known = nullptr;
                // Bound by reference so that known points into the static table and remains valid
                // after the loop.
                for (const auto& [typeName, fieldType] : kJsonTypes) {
                    if (type == typeName) known = &fieldType;
                }
                if (name.empty() || !known)
                    throw std::invalid_argument("field '" + name + "' has type " + type + ", which JSON cannot give");
                const Field field = Field::Of(name, *known);
                // A missing value is treated like null, so it works for Int32 and String and fails
                // for the other types.
                const Value value =
                    JsonValue(entry.contains("value") ? entry["value"] : nlohmann::json(), *known, name);
                // A name given twice keeps the last value.
                filled.SetFieldValue(filled.AddFieldIfNotExist(field, value), field, value);
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // Reached only after every field was accepted, so the names and both lists change together.
    NameSpace = std::move(filled.NameSpace);
    FullTypeName = std::move(filled.FullTypeName);
    TypeName = std::move(filled.TypeName);
    SerializedFieldNameInfos = std::move(filled.SerializedFieldNameInfos);
    SerializedFieldValues = std::move(filled.SerializedFieldValues);
    return true;
}

// Hands the filled component to the scripts. A missing type name, lists of unequal length or a
// runtime that is absent or closed ends it quietly.
void ILCompnentSerialiser::Awake() {
    if (FullTypeName.empty() || SerializedFieldNameInfos.size() != SerializedFieldValues.size()) return;
    if (!Tamsel::ILRuntimeMgr::Exist()) return;
    const auto domain = Tamsel::ILRuntimeMgr::Instance()->appdomain();
    if (!domain || domain->closed()) return;
    // The entry point is looked up only while no reference is held. If the lookup fails the
    // reference stays empty, so a later call tries again.
    if (!DeserializedMethod) {
        lua_State* L = domain->state();
        if (Tamsel::PushEntryPoint(*domain, "Tamsel.HotScripts.GameObjectExtends", "DeserializedFromILComSerialiser",
                                   1)) {
            // The reference is taken from the function on top of the stack, which is then popped
            // to leave the stack as it was.
            DeserializedMethod = Tamsel::Script::ScriptRef(L, -1);
            lua_pop(L, 1);
        }
        if (!DeserializedMethod) return;
    }
    try {
        // Passes a shared pointer to this very component, so the script reads the live lists and
        // not a copy.
        Tamsel::Script::CallScript<void>(DeserializedMethod, "DeserializedFromILComSerialiser",
                                         std::static_pointer_cast<ILCompnentSerialiser>(shared_from_this()));
    } catch (const std::exception& e) {
        const std::string error = e.what();
        // Splits the message from the Lua trace for the log. Without a trace, at is npos and
        // substr keeps the whole message; with one, at + 1 skips the line break. The error is
        // logged here instead of leaving Awake.
        const auto at = error.find("\nstack traceback:");
        Console::LogException(error.substr(0, at), at == std::string::npos ? "" : error.substr(at + 1));
    }
}
