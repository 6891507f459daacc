// The values that cross the bridge to the host's Java objects: the arguments of a host method
// and its result. Each value carries its Java type, so a method is found by its name and the
// Java types of what is passed, as Java finds it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Tamsel::Java {

class HostProxy;

enum class JavaType { Void, Boolean, Int, Long, Float, String, IntArray, Object };

class JavaValue {
public:
    // A void value: what a void method returns.
    JavaValue() = default;

    static JavaValue Boolean(bool value) { return JavaValue(Storage(value)); }
    static JavaValue Int(int32_t value) { return JavaValue(Storage(value)); }
    static JavaValue Long(int64_t value) { return JavaValue(Storage(value)); }
    static JavaValue Float(float value) { return JavaValue(Storage(value)); }
    static JavaValue String(std::string value) {
        return JavaValue(Storage(std::optional<std::string>(std::move(value))));
    }
    static JavaValue String(const char* value) { return String(std::string(value)); }
    // A String that is null, which is not "".
    static JavaValue NullString() { return JavaValue(Storage(std::optional<std::string>())); }
    static JavaValue String(std::optional<std::string> value) { return JavaValue(Storage(std::move(value))); }
    static JavaValue IntArray(std::vector<int32_t> values) { return JavaValue(Storage(std::move(values))); }
    // A proxy object; its Java type is the interface it implements.
    static JavaValue Object(std::shared_ptr<HostProxy> proxy) { return JavaValue(Storage(std::move(proxy))); }

    // The zero value of a result type: false, 0, 0.0f, a null String, void.
    static JavaValue ZeroOf(JavaType type);

    JavaType type() const { return static_cast<JavaType>(value_.index()); }
    bool isNull() const;

    // The value as its own type; a value of another type throws std::logic_error.
    bool AsBoolean() const { return Get<bool>(); }
    int32_t AsInt() const { return Get<int32_t>(); }
    int64_t AsLong() const { return Get<int64_t>(); }
    float AsFloat() const { return Get<float>(); }
    const std::optional<std::string>& AsString() const { return Get<std::optional<std::string>>(); }
    const std::vector<int32_t>& AsIntArray() const { return Get<std::vector<int32_t>>(); }
    const std::shared_ptr<HostProxy>& AsObject() const { return Get<std::shared_ptr<HostProxy>>(); }

    // The Java type as source code writes it ("int", "String", "int[]", the interface's simple
    // name) and as a type descriptor ("I", "Ljava/lang/String;", "[I").
    std::string JavaTypeName() const;
    std::string Descriptor() const;
    // The value as a call record shows it: 3, true, 0.5, "text" (escaped), null, [1, 2], proxy.
    std::string Text() const;

    bool operator==(const JavaValue& other) const;

private:
    using Storage = std::variant<std::monostate, bool, int32_t, int64_t, float, std::optional<std::string>,
                                 std::vector<int32_t>, std::shared_ptr<HostProxy>>;
    explicit JavaValue(Storage value) : value_(std::move(value)) {}

    template <class T>
    const T& Get() const {
        if (const T* v = std::get_if<T>(&value_)) return *v;
        ThrowWrongType();
    }
    [[noreturn]] void ThrowWrongType() const;

    Storage value_;
};

// The C++ values that stand for each Java type, for the typed call helpers.
inline JavaValue ToJava(bool v) { return JavaValue::Boolean(v); }
inline JavaValue ToJava(int32_t v) { return JavaValue::Int(v); }
inline JavaValue ToJava(int64_t v) { return JavaValue::Long(v); }
inline JavaValue ToJava(float v) { return JavaValue::Float(v); }
inline JavaValue ToJava(const std::string& v) { return JavaValue::String(v); }
inline JavaValue ToJava(std::string_view v) { return JavaValue::String(std::string(v)); }
inline JavaValue ToJava(const char* v) { return JavaValue::String(std::string(v)); }
inline JavaValue ToJava(const std::optional<std::string>& v) { return JavaValue::String(v); }
inline JavaValue ToJava(std::vector<int32_t> v) { return JavaValue::IntArray(std::move(v)); }
inline JavaValue ToJava(std::span<const int32_t> v) { return JavaValue::IntArray({v.begin(), v.end()}); }
JavaValue ToJava(const std::shared_ptr<HostProxy>& proxy);
inline JavaValue ToJava(JavaValue v) { return v; }

const char* JavaTypeName(JavaType type);
// The descriptor of a result type ("V", "Z", "I", "J", "F", "Ljava/lang/String;", "[I").
// An object result has no descriptor of its own here: the bridge returns no objects.
std::string ResultDescriptor(JavaType type);
// A method's descriptor from its arguments and result: "(ILjava/lang/String;)V".
std::string MethodDescriptor(std::span<const JavaValue> args, JavaType result);
// A call as the host records it: onUnityLog(int 3, String "UnityInfo", String "text").
std::string CallText(std::string_view method, std::span<const JavaValue> args);

}  // namespace Tamsel::Java
