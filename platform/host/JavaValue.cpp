/*
 * Turns the bridge's typed values into the texts the host side works with: Java type names, type
 * descriptors and readable call records. A value's type is the index of its variant, so JavaType
 * and the variant's alternatives must keep the same order. An object is the special case, because
 * its Java type comes from the interface of the proxy it holds; other values go through the free
 * functions at the end. MethodDescriptor and CallText join these pieces for a whole call.
 */
#include "platform/host/JavaValue.h"

#include <charconv>

#include "platform/host/HostBridge.h"

namespace Tamsel::Java {

namespace {
// "com.app.Listener" gives "Listener"; a name without a dot comes back whole.
std::string SimpleName(const std::string& className) {
    const size_t dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}

// Java's own float text for the values that matter in call records: "0.5", "2.0", "-1.0".
std::string FloatText(float value) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, r.ptr);
    // to_chars writes the shortest text that reads back as the same float, so 2.0f arrives as "2"
    // and leaves as "2.0". A point or an exponent is left alone, and the 'n' in the set keeps
    // "inf" and "nan" from gaining ".0".
    if (text.find_first_of(".en") == std::string::npos) text += ".0";
    return text;
}

// The backslash is escaped as well, so a real line break and a typed backslash followed by n stay
// distinct in a record.
void AppendQuoted(std::string& out, const std::string& text) {
    out += '"';
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    out += '"';
}
}  // namespace

JavaValue JavaValue::ZeroOf(JavaType type) {
    switch (type) {
        case JavaType::Boolean: return Boolean(false);
        case JavaType::Int: return Int(0);
        case JavaType::Long: return Long(0);
        case JavaType::Float: return Float(0.0f);
        case JavaType::String: return NullString();
        // An int[] has no null form here: its zero is an empty array, for which isNull is false.
        case JavaType::IntArray: return IntArray({});
        case JavaType::Object: return Object(nullptr);
        case JavaType::Void: break;
    }
    return JavaValue();
}

bool JavaValue::isNull() const {
    if (const auto* s = std::get_if<std::optional<std::string>>(&value_)) return !s->has_value();
    if (const auto* p = std::get_if<std::shared_ptr<HostProxy>>(&value_)) return *p == nullptr;
    return false;
}

void JavaValue::ThrowWrongType() const {
    // The full qualification is needed because the member JavaTypeName hides the free function of
    // that name.
    throw std::logic_error(std::string("the host value is a ") + Tamsel::Java::JavaTypeName(type()));
}

std::string JavaValue::JavaTypeName() const {
    if (type() == JavaType::Object) {
        const auto& proxy = AsObject();
        return proxy ? SimpleName(proxy->interfaceName()) : "Object";
    }
    return Tamsel::Java::JavaTypeName(type());
}

std::string JavaValue::Descriptor() const {
    if (type() == JavaType::Object) {
        const auto& proxy = AsObject();
        // A null proxy no longer knows its interface, so it is described as a plain Object, and a
        // lookup by exact descriptor then finds only a method declared with an Object parameter.
        if (!proxy) return "Ljava/lang/Object;";
        std::string d = "L" + proxy->interfaceName() + ";";
        for (char& c : d) {
            if (c == '.') c = '/';
        }
        return d;
    }
    return ResultDescriptor(type());
}

std::string JavaValue::Text() const {
    switch (type()) {
        case JavaType::Void: return "";
        case JavaType::Boolean: return AsBoolean() ? "true" : "false";
        case JavaType::Int: return std::to_string(AsInt());
        case JavaType::Long: return std::to_string(AsLong());
        case JavaType::Float: return FloatText(AsFloat());
        case JavaType::String: {
            // Null is written without quotes, which keeps it apart from the text "null".
            if (!AsString()) return "null";
            std::string out;
            AppendQuoted(out, *AsString());
            return out;
        }
        case JavaType::IntArray: {
            std::string out = "[";
            for (size_t i = 0; i < AsIntArray().size(); ++i) {
                if (i) out += ", ";
                out += std::to_string(AsIntArray()[i]);
            }
            return out + "]";
        }
        case JavaType::Object: return AsObject() ? "proxy" : "null";
    }
    return "";
}

// The variant compares the type before the content: Int(1) differs from Long(1), a null String
// differs from an empty one, and two proxies are equal only when they are the same object.
bool JavaValue::operator==(const JavaValue& other) const { return value_ == other.value_; }

JavaValue ToJava(const std::shared_ptr<HostProxy>& proxy) { return JavaValue::Object(proxy); }

const char* JavaTypeName(JavaType type) {
    switch (type) {
        case JavaType::Void: return "void";
        case JavaType::Boolean: return "boolean";
        case JavaType::Int: return "int";
        case JavaType::Long: return "long";
        case JavaType::Float: return "float";
        case JavaType::String: return "String";
        case JavaType::IntArray: return "int[]";
        case JavaType::Object: return "Object";
    }
    return "?";
}

std::string ResultDescriptor(JavaType type) {
    switch (type) {
        case JavaType::Void: return "V";
        case JavaType::Boolean: return "Z";
        case JavaType::Int: return "I";
        case JavaType::Long: return "J";
        case JavaType::Float: return "F";
        case JavaType::String: return "Ljava/lang/String;";
        case JavaType::IntArray: return "[I";
        case JavaType::Object: return "Ljava/lang/Object;";
    }
    return "V";
}

// A long and an int[] with a boolean result give "(J[I)Z"; the arguments follow each other without
// separators.
std::string MethodDescriptor(std::span<const JavaValue> args, JavaType result) {
    std::string d = "(";
    for (const auto& a : args) d += a.Descriptor();
    return d + ")" + ResultDescriptor(result);
}

std::string CallText(std::string_view method, std::span<const JavaValue> args) {
    std::string out(method);
    out += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i].JavaTypeName();
        out += ' ';
        out += args[i].Text();
    }
    return out + ')';
}

}  // namespace Tamsel::Java
