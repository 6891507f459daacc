/*
 * Writes records as compact JSON and reads them back, driven by each record's field descriptors.
 * Writing goes from WriteJsonFields through WriteValue into a JsonWriter, where two flags decide
 * every comma; nested records come back in through their own WriteJson. Reading starts in
 * ReadJsonFields, whose JsonReader alternates between Record and Value and keeps one path string
 * for error texts. The Json helpers check the kind and range of a value before it is stored and
 * throw JsonError on a mismatch. A per-thread counter limits how deep records may nest while being
 * read.
 */
#include "platform/tars/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/tars/Descriptor.h"
#include "platform/tars/Errors.h"
#include "platform/tars/InputStream.h"
#include "platform/tars/Options.h"
#include "platform/tars/TarsStruct.h"

namespace tamsel::tars {

namespace {
// Does not return, so a helper may end in a call to it without a return value. A null field drops
// the prefix and leaves only the message.
[[noreturn]] void Bad(const char* field, const char* what) {
    std::string text = field ? std::string(field) + ": " : std::string();
    throw JsonError(text + what);
}

// Asks for a digit as well, so "inf" and "nan" would pass unchanged. "2" becomes "2.0", while
// "1e+100" already reads as a floating number and stays.
void AddPointZero(std::string& text) {
    if (text.find_first_of(".Ee") == std::string::npos && text.find_first_of("0123456789") != std::string::npos) text += ".0";
}

void AppendEscaped(std::string& out, std::string_view value) {
    static const char kHex[] = "0123456789abcdef";
    const bool valid = IsValidUtf8(value);
    for (size_t i = 0; i < value.size(); ++i) {
        const auto c = static_cast<unsigned char>(value[i]);
        switch (c) {
            case '"': out += "\\\""; continue;
            case '\\': out += "\\\\"; continue;
            case '\n': out += "\\n"; continue;
            case '\r': out += "\\r"; continue;
            case '\t': out += "\\t"; continue;
            case '\b': out += "\\b"; continue;
            case '\f': out += "\\f"; continue;
            default: break;
        }
        if (c < 0x20) {
            out += "\\u00";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c >= 0x80 && !valid) {
            // Text set by code that is not UTF-8: each such byte becomes U+FFFD.
            out += "\\ufffd";
        } else {
            out += static_cast<char>(c);
        }
    }
}
}  // namespace

std::string JsonFloatText(float value) {
    char buf[64];
    // The general format drops trailing zeros and changes to an exponent for large values: 1e20f
    // gives 1.00000002004088e+20, whose "e" is then raised to "E". Fifteen digits with sign, point
    // and exponent fit well inside the buffer, so the error code is not consulted.
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value), std::chars_format::general, 15);
    std::string text(buf, r.ptr);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    AddPointZero(text);
    return text;
}

std::string JsonDoubleText(double value) {
    char buf[64];
    // Without a precision, to_chars picks the shortest text that round-trips. The exponent letter
    // stays lower case here, unlike in JsonFloatText.
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, r.ptr);
    AddPointZero(text);
    return text;
}

// Each value writer has to pass through here exactly once. After a key no comma is due, because
// Key has already placed the one before the member. In [1,2] the opening bracket sets first_, 1
// clears it, and 2 therefore gets the comma.
void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
    } else if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

// BeforeValue has to run first: it settles the comma owed to the enclosing container, and only
// then is first_ set for the new one.
void JsonWriter::Open(char c) {
    BeforeValue();
    out_ += c;
    first_ = true;
}

// A closed container is itself a value of the one around it, so clearing first_ restores the outer
// state without a stack. Matching each Close with its Open is up to the caller.
void JsonWriter::Close(char c) {
    out_ += c;
    first_ = false;
    afterKey_ = false;
}

// Exactly one value must follow, since afterKey_ makes that value skip its comma.
void JsonWriter::Key(std::string_view name) {
    if (!first_) out_ += ',';
    first_ = false;
    out_ += '"';
    AppendEscaped(out_, name);
    out_ += "\":";
    afterKey_ = true;
}

void JsonWriter::Null() {
    BeforeValue();
    out_ += "null";
}

void JsonWriter::Int(int64_t value) {
    BeforeValue();
    // The longest int64 text, -9223372036854775808, has 20 characters.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Float(float value) {
    // Has to come before BeforeValue, because Null calls it too; running it twice inside an array
    // would write two commas.
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    out_ += JsonFloatText(value);
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) return Null();
    BeforeValue();
    out_ += JsonDoubleText(value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    out_ += '"';
    AppendEscaped(out_, value);
    out_ += '"';
}

void JsonWriter::String(const std::optional<std::string>& value) {
    if (value) {
        String(std::string_view(*value));
    } else {
        Null();
    }
}

// The text is neither checked nor escaped, so it must be exactly one complete JSON value.
void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}

namespace {
// Shared by all readers on the thread, so a read started inside another one adds to the same
// depth.
thread_local uint32_t t_jsonDepth = 0;
}

JsonDepth::JsonDepth() {
    if (++t_jsonDepth > kDefaultDecodeOptions.maxDepth) {
        // The destructor does not run for an object whose constructor throws, so the count is
        // taken back here. With the limit at 64, the 65th nested record fails and the counter
        // returns to 64.
        --t_jsonDepth;
        throw JsonError("records nested more than " + std::to_string(kDefaultDecodeOptions.maxDepth) + " deep");
    }
}

JsonDepth::~JsonDepth() { --t_jsonDepth; }

void JsonExpectObject(const nlohmann::json& value, const char* field) {
    if (!value.is_object()) Bad(field, "expected an object");
}

// The pointer leads into the object itself and is good only while that object lives unchanged.
const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool JsonIsNull(const nlohmann::json& value) { return value.is_null(); }

int64_t JsonInt64(const nlohmann::json& value, const char* field) {
    // The parser keeps non-negative integers as unsigned and negative ones as signed, and
    // is_number_integer is true for both, hence the two branches. -5 returns here, 5 goes on to
    // the range check below, and 5.0 is a floating number and is refused.
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Bad(field, "integer out of range");
        return static_cast<int64_t>(u);
    }
    Bad(field, "expected an integer");
}

int32_t JsonInt32(const nlohmann::json& value, const char* field) {
    const int64_t v = JsonInt64(value, field);
    // 2147483648 passes the 64-bit check but fails here, so a value is refused rather than cut to
    // its low 32 bits.
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Bad(field, "integer out of int32 range");
    return static_cast<int32_t>(v);
}

bool JsonBool(const nlohmann::json& value, const char* field) {
    if (!value.is_boolean()) Bad(field, "expected true or false");
    return value.get<bool>();
}

double JsonDouble(const nlohmann::json& value, const char* field) {
    // null is what the writer gives a value that is not finite; it reads back as NaN.
    if (value.is_null()) return std::numeric_limits<double>::quiet_NaN();
    // Integers count as numbers too, so 3 is accepted and read as 3.0.
    if (!value.is_number()) Bad(field, "expected a number");
    return value.get<double>();
}

float JsonFloat(const nlohmann::json& value, const char* field) {
    // Narrowed to the nearest float.
    return static_cast<float>(JsonDouble(value, field));
}

std::string JsonString(const nlohmann::json& value, const char* field) {
    if (!value.is_string()) Bad(field, "expected a string");
    return value.get<std::string>();
}

size_t JsonArraySize(const nlohmann::json& value, const char* field) {
    if (!value.is_array()) Bad(field, "expected an array");
    return value.size();
}

// The index is not checked; the caller keeps it below JsonArraySize.
const nlohmann::json& JsonArrayAt(const nlohmann::json& value, size_t index) { return value[index]; }

namespace {
template <typename T>
T KeyNumber(std::string_view key, const char* field) {
    T v{};
    const auto r = std::from_chars(key.data(), key.data() + key.size(), v);
    // The whole key has to be consumed: "12x" stops early, and a leading space or plus sign fails
    // at once. A number too large for T is reported through ec. Leading zeros are accepted, so
    // "05" gives 5.
    if (r.ec != std::errc() || r.ptr != key.data() + key.size() || key.empty()) Bad(field, "map key is not a decimal integer in range");
    return v;
}
}  // namespace

int32_t JsonKeyInt32(std::string_view key, const char* field) { return KeyNumber<int32_t>(key, field); }
int64_t JsonKeyInt64(std::string_view key, const char* field) { return KeyNumber<int64_t>(key, field); }

void JsonForEachMemberImpl(const nlohmann::json& object, const char* field, JsonMemberCallback callback, void* context) {
    JsonExpectObject(object, field);
    for (auto it = object.begin(); it != object.end(); ++it) callback(context, it.key(), it.value());
}

// --- The JSON form of generated records, driven by their descriptors ---------------------

namespace {

// The field flag tells how a string is stored: a record's own field is an optional string, a list
// element or map entry a plain one. Passing the wrong flag would cast the pointer to the wrong
// type. The other kinds ignore it at this level, and containers pass false for their contents.
void WriteValue(JsonWriter& out, const TypeInfo& type, const void* value, bool field) {
    switch (type.kind) {
        case Kind::Bool: return out.Bool(*static_cast<const bool*>(value));
        case Kind::Int32: return out.Int(*static_cast<const int32_t*>(value));
        case Kind::Int64: return out.Int(*static_cast<const int64_t*>(value));
        case Kind::Float: return out.Float(*static_cast<const float*>(value));
        case Kind::Double: return out.Double(*static_cast<const double*>(value));
        case Kind::String:
            if (field) return out.String(*static_cast<const std::optional<std::string>*>(value));
            return out.String(*static_cast<const std::string*>(value));
        case Kind::Record: {
            const TarsStruct* record = type.recordOps->get(value);
            // A null pointer from get is written as JSON null, which the reader turns into a
            // reset. Lists and maps do the same, so an absent container stays distinct from an
            // empty one.
            if (!record) return out.Null();
            return record->WriteJson(out);
        }
        case Kind::List: {
            const void* list = type.containerOps->get(value);
            if (!list) return out.Null();
            out.BeginArray();
            const size_t n = type.containerOps->size(list);
            for (size_t i = 0; i < n; ++i) WriteValue(out, *type.element, type.containerOps->at(list, i), false);
            return out.EndArray();
        }
        case Kind::Map: {
            const void* map = type.containerOps->get(value);
            if (!map) return out.Null();
            out.BeginObject();
            // The callback captures nothing, so the writer and the map's type reach it through the
            // context pointer. For a map, type.element describes the key and type.value the entry.
            struct Context {
                JsonWriter& out;
                const TypeInfo& type;
            } context{out, type};
            type.containerOps->forEach(map, &context, [](void* c, const void* key, const void* entry) {
                auto& ctx = *static_cast<Context*>(c);
                // Integer keys are decimal text.
                switch (ctx.type.element->kind) {
                    case Kind::Int32: ctx.out.Key(std::to_string(*static_cast<const int32_t*>(key))); break;
                    case Kind::Int64: ctx.out.Key(std::to_string(*static_cast<const int64_t*>(key))); break;
                    default: ctx.out.Key(*static_cast<const std::string*>(key)); break;
                }
                WriteValue(ctx.out, *ctx.type.value, entry, false);
            });
            return out.EndObject();
        }
    }
}

// Reads a record's members along `path`, which each step extends and restores.
class JsonReader {
public:
    JsonReader(std::string path, std::vector<std::string>* unknown) : path_(std::move(path)), unknown_(unknown) {}

    void Record(const nlohmann::json& in, TarsStruct& record, const RecordInfo& info) {
        // Held until this record is finished, nested ones included. Siblings in a list therefore
        // do not add up; only records inside records do.
        const JsonDepth depth;
        if (!in.is_object()) Bad(path_.c_str(), "expected an object");
        // A separate pass, made only on request, because the loop below visits the record's fields
        // and would not notice extra members.
        if (unknown_) {
            for (auto it = in.begin(); it != in.end(); ++it) {
                if (!info.FieldByName(it.key())) unknown_->push_back(path_ + "." + it.key());
            }
        }
        // Fields are read in descriptor order whatever the order in the JSON, so with several bad
        // values the first in that order is the one reported.
        for (const FieldInfo& f : info.Fields()) {
            const nlohmann::json* member = JsonMember(in, f.name);
            if (!member) continue;
            const size_t mark = Push(".", f.name);
            Value(*member, *f.typeInfo, info.FieldOf(record, f), true);
            path_.resize(mark);
        }
    }

private:
    // Returns the old length, and resizing path_ to it undoes the step. From "UserBase.userTags",
    // pushing "[", "0", "]" gives "UserBase.userTags[0]".
    size_t Push(std::string_view a, std::string_view b, std::string_view c = {}) {
        const size_t mark = path_.size();
        path_ += a;
        path_ += b;
        path_ += c;
        return mark;
    }

    void Value(const nlohmann::json& j, const TypeInfo& type, void* value, bool field) {
        const char* what = path_.c_str();
        switch (type.kind) {
            case Kind::Bool: *static_cast<bool*>(value) = JsonBool(j, what); return;
            case Kind::Int32: *static_cast<int32_t*>(value) = JsonInt32(j, what); return;
            case Kind::Int64: *static_cast<int64_t*>(value) = JsonInt64(j, what); return;
            case Kind::Float: *static_cast<float*>(value) = JsonFloat(j, what); return;
            case Kind::Double: *static_cast<double*>(value) = JsonDouble(j, what); return;
            case Kind::String:
                if (field) {
                    auto& text = *static_cast<std::optional<std::string>*>(value);
                    // Only a string field can be null. A null list element or map entry of string
                    // type fails in JsonString.
                    if (j.is_null()) {
                        text.reset();
                    } else {
                        text = JsonString(j, what);
                    }
                } else {
                    *static_cast<std::string*>(value) = JsonString(j, what);
                }
                return;
            case Kind::Record:
                if (j.is_null()) return type.recordOps->reset(value);
                return Record(j, *type.recordOps->make(value), *type.record);
            case Kind::List: {
                if (j.is_null()) return type.containerOps->reset(value);
                // Checked before make is called, so a value that is not an array leaves the
                // existing list untouched.
                const size_t n = JsonArraySize(j, what);
                void* list = type.containerOps->make(value);
                for (size_t i = 0; i < n; ++i) {
                    const size_t mark = Push("[", std::to_string(i), "]");
                    // Each element is filled before the next is appended, so no element pointer is
                    // kept across an append.
                    Value(j[i], *type.element, type.containerOps->append(list), false);
                    path_.resize(mark);
                }
                return;
            }
            case Kind::Map: {
                if (j.is_null()) return type.containerOps->reset(value);
                JsonExpectObject(j, what);
                void* map = type.containerOps->make(value);
                for (auto it = j.begin(); it != j.end(); ++it) {
                    const std::string& key = it.key();
                    void* slot;
                    size_t mark;
                    switch (type.element->kind) {
                        case Kind::Int32: {
                            const int32_t k = JsonKeyInt32(key, what);
                            mark = Push("[", key, "]");
                            // slot takes the key by address, so the pointed-to type must match the
                            // key kind: int32_t, int64_t or std::string. Different texts can name
                            // one key, as "5" and "05" do.
                            slot = type.containerOps->slot(map, &k);
                            break;
                        }
                        case Kind::Int64: {
                            const int64_t k = JsonKeyInt64(key, what);
                            mark = Push("[", key, "]");
                            slot = type.containerOps->slot(map, &k);
                            break;
                        }
                        default:
                            mark = Push("[\"", key, "\"]");
                            slot = type.containerOps->slot(map, &key);
                            break;
                    }
                    Value(it.value(), *type.value, slot, false);
                    path_.resize(mark);
                }
                return;
            }
        }
    }

    std::string path_;
    // Owned by the caller and only appended to; null turns the collecting off.
    std::vector<std::string>* unknown_;
};

}  // namespace

// Every field is written, absent ones as null, so the set of members does not depend on the
// values.
void WriteJsonFields(JsonWriter& out, const TarsStruct& record, const RecordInfo& info) {
    out.BeginObject();
    for (const FieldInfo& f : info.Fields()) {
        out.Key(f.name);
        WriteValue(out, *f.typeInfo, info.FieldOf(record, f), true);
    }
    out.EndObject();
}

void ReadJsonFields(const nlohmann::json& in, TarsStruct& record, const RecordInfo& info,
                    std::vector<std::string>* unknown) {
    // Fields are stored as they are read, so when a later one throws, the record keeps the earlier
    // ones.
    JsonReader(info.name, unknown).Record(in, record, info);
}

}  // namespace tamsel::tars
