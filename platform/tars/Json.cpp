#include "platform/tars/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/tars/Errors.h"
#include "platform/tars/InputStream.h"
#include "platform/tars/Options.h"

namespace tamsel::tars {

namespace {
[[noreturn]] void Bad(const char* field, const char* what) {
    std::string text = field ? std::string(field) + ": " : std::string();
    throw JsonError(text + what);
}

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
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, r.ptr);
    AddPointZero(text);
    return text;
}

void JsonWriter::BeforeValue() {
    if (afterKey_) {
        afterKey_ = false;
    } else if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

void JsonWriter::Open(char c) {
    BeforeValue();
    out_ += c;
    first_ = true;
}

void JsonWriter::Close(char c) {
    out_ += c;
    first_ = false;
    afterKey_ = false;
}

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
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out_.append(buf, r.ptr);
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    out_ += value ? "true" : "false";
}

void JsonWriter::Float(float value) {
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

void JsonWriter::Raw(std::string_view json) {
    BeforeValue();
    out_ += json;
}

namespace {
thread_local uint32_t t_jsonDepth = 0;
}

JsonDepth::JsonDepth() {
    if (++t_jsonDepth > kDefaultDecodeOptions.maxDepth) {
        --t_jsonDepth;
        throw JsonError("records nested more than " + std::to_string(kDefaultDecodeOptions.maxDepth) + " deep");
    }
}

JsonDepth::~JsonDepth() { --t_jsonDepth; }

void JsonExpectObject(const nlohmann::json& value, const char* field) {
    if (!value.is_object()) Bad(field, "expected an object");
}

const nlohmann::json* JsonMember(const nlohmann::json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

bool JsonIsNull(const nlohmann::json& value) { return value.is_null(); }

int64_t JsonInt64(const nlohmann::json& value, const char* field) {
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

const nlohmann::json& JsonArrayAt(const nlohmann::json& value, size_t index) { return value[index]; }

namespace {
template <typename T>
T KeyNumber(std::string_view key, const char* field) {
    T v{};
    const auto r = std::from_chars(key.data(), key.data() + key.size(), v);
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

}  // namespace tamsel::tars
