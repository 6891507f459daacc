// The JSON form of the records: a compact writer and the reading helpers that the
// generated records call. JSON text is parsed with nlohmann::json, kept out of the headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace tamsel {
class TarsStruct;
}

namespace tamsel::tars {

struct RecordInfo;

// Appends compact JSON text. Commas are placed by the writer: after a value inside an object
// or array, the next key or element gets one.
class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    void Key(std::string_view name);

    void Null();
    void Int(int64_t value);
    void Bool(bool value);
    // A 32-bit float is widened to double and written with at most 15 significant digits
    // in the general format, ".0" added when the text holds neither "." nor "E"
    // (2 gives 2.0, 0.1f gives 0.100000001490116). Not-finite values have no JSON number and
    // are written as null, which reads back as NaN.
    void Float(float value);
    // A double: the shortest text that reads back as the same double, ".0" added likewise.
    void Double(double value);
    void String(std::string_view value);
    void String(const std::string& value) { String(std::string_view(value)); }
    void String(const char* value) { String(std::string_view(value)); }
    void String(const std::optional<std::string>& value);
    // Already formed JSON text as the next value.
    void Raw(std::string_view json);

private:
    void BeforeValue();
    void Open(char c);
    void Close(char c);

    std::string& out_;
    bool first_ = true;
    bool afterKey_ = false;
};

// The text of a float by the rule of JsonWriter::Float ("2.0", "0.100000001490116").
std::string JsonFloatText(float value);
std::string JsonDoubleText(double value);

// The JSON form of a generated record: one member per field in tag order, named as the field
// (TarsStruct::WriteJson).
void WriteJsonFields(JsonWriter& out, const TarsStruct& record, const RecordInfo& info);

// Reads the JSON form into a generated record (TarsStruct::ReadJson, FromJson): members
// matched by field name; a field without its member keeps its value; a nested record, list or
// map that is there is read as a new one. An error (JsonError) names the full path of the
// value that does not fit, from the record's name: "UserBase.userTags[0].tagId: expected an
// integer" ([0] an element, ["key"] or [5] a map entry). Members the record does not have are
// ignored; with `unknown`, their paths are added to it ("UserBase.nickname").
void ReadJsonFields(const nlohmann::json& in, TarsStruct& record, const RecordInfo& info,
                    std::vector<std::string>* unknown = nullptr);

// Counts the records being read from JSON on this thread; more than
// DecodeOptions::maxDepth nested records fail with JsonError. Blocks stack exhaustion by JSON
// text that nests a record type that can hold itself (the JSON parser itself does not
// recurse). ReadJsonFields holds one per record while it reads.
class JsonDepth {
public:
    JsonDepth();
    ~JsonDepth();
    JsonDepth(const JsonDepth&) = delete;
    JsonDepth& operator=(const JsonDepth&) = delete;
};

// Reading helpers. `field` names the member in error texts. All throw JsonError.
void JsonExpectObject(const nlohmann::json& value, const char* field = nullptr);
// The member with this name of an object, or null when the object has none.
const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view name);
bool JsonIsNull(const nlohmann::json& value);
int32_t JsonInt32(const nlohmann::json& value, const char* field);
int64_t JsonInt64(const nlohmann::json& value, const char* field);
bool JsonBool(const nlohmann::json& value, const char* field);
float JsonFloat(const nlohmann::json& value, const char* field);
double JsonDouble(const nlohmann::json& value, const char* field);
std::string JsonString(const nlohmann::json& value, const char* field);
size_t JsonArraySize(const nlohmann::json& value, const char* field);
const nlohmann::json& JsonArrayAt(const nlohmann::json& value, size_t index);
// Map keys: integer keys are decimal text.
int32_t JsonKeyInt32(std::string_view key, const char* field);
int64_t JsonKeyInt64(std::string_view key, const char* field);

using JsonMemberCallback = void (*)(void* context, std::string_view key, const nlohmann::json& value);
void JsonForEachMemberImpl(const nlohmann::json& object, const char* field, JsonMemberCallback callback, void* context);

template <typename F>
void JsonForEachMember(const nlohmann::json& object, const char* field, F&& f) {
    using Fn = std::remove_reference_t<F>;
    JsonForEachMemberImpl(
        object, field,
        [](void* context, std::string_view key, const nlohmann::json& value) { (*static_cast<Fn*>(context))(key, value); },
        const_cast<void*>(static_cast<const void*>(&f)));
}

}  // namespace tamsel::tars
