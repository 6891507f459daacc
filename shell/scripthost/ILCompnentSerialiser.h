// Stands in saved content (object templates, scenes) for a script component: it names the
// script class and carries the values of its fields as keyed, typed values. When it is created
// it hands itself to the scripts (Tamsel.HotScripts.GameObjectExtends.
// DeserializedFromILComSerialiser), which build the script component and fill its fields. A
// hand-over before the assembly is loaded does nothing and is not queued.
//
// A key is the field's name, "+", and the short name of its type: "speed+Single",
// "count+Int32", "enabled+Boolean", "title+String", "offset+Vector2", "position+Vector3",
// "bounds+Vector4", "tint+Color", and for engine objects their class name ("target+GameObject").
//
// The JSON form fills it from content:
//   {"NameSpace": "Tamsel.HotScripts", "FullTypeName": "Tamsel.HotScripts.Spinner",
//    "TypeName": "Spinner",
//    "fields": [{"name": "speed", "type": "Single", "value": 1.5},
//               {"name": "count", "type": "Int32", "value": 6.5},
//               {"name": "offset", "type": "Vector3", "value": [0, 1, 0]},
//               {"name": "tint", "type": "Color", "value": [1, 0, 0, 1]}]}
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/script/ScriptRef.h"

// The 4 bytes shared by the bool, float and int views.
struct BaseTypeStruct {
    std::array<uint8_t, 4> bytes{};
    bool boolValue() const { return bytes[0] != 0; }
    void set_boolValue(bool v) { bytes = {static_cast<uint8_t>(v ? 1 : 0), 0, 0, 0}; }
    float floatValue() const { return Read<float>(); }
    void set_floatValue(float v) { Write(v); }
    int32_t intValue() const { return Read<int32_t>(); }
    void set_intValue(int32_t v) { Write(v); }

private:
    template <class T>
    T Read() const {
        T v;
        std::memcpy(&v, bytes.data(), sizeof v);
        return v;
    }
    template <class T>
    void Write(T v) {
        std::memcpy(bytes.data(), &v, sizeof v);
    }
};

// The 16 bytes shared by the 2-D, 3-D and 4-D vector and colour views (32-bit floats).
struct UnityTypeStruct {
    std::array<float, 4> values{};
    glm::vec2 vector2Value() const { return {values[0], values[1]}; }
    void set_vector2Value(const glm::vec2& v) { values[0] = v.x, values[1] = v.y; }
    glm::vec3 vector3Value() const { return {values[0], values[1], values[2]}; }
    void set_vector3Value(const glm::vec3& v) { values[0] = v.x, values[1] = v.y, values[2] = v.z; }
    glm::vec4 vector4Value() const { return {values[0], values[1], values[2], values[3]}; }
    void set_vector4Value(const glm::vec4& v) { values = {v.x, v.y, v.z, v.w}; }
    glm::vec4 colorValue() const { return vector4Value(); }
    void set_colorValue(const glm::vec4& c) { set_vector4Value(c); }
};

class ILCompnentSerialiser : public Tamsel::Engine::Component {
public:
    class SerializedTypeStruct {
    public:
        BaseTypeStruct baseValue;
        UnityTypeStruct unityValue;
        std::string stringValue;
        std::shared_ptr<Tamsel::Engine::Object> objectValue;
    };

    enum class FieldType { Single, Int32, Boolean, String, Vector2, Vector3, Vector4, Color, Object, Other };
    // A field of a script class: its name and its type (short and full name).
    struct Field {
        std::string name;
        FieldType type = FieldType::Other;
        std::string typeName;      // short name, the key's second half
        std::string typeFullName;  // for the error lines
        static Field Of(std::string name, FieldType type);
        // An engine object type (GameObject, a component class) or a type the module cannot store.
        static Field OfType(std::string name, std::string shortName, std::string fullName, bool isEngineObject);
    };
    // A value of any stored kind; monostate is none.
    using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, glm::vec2, glm::vec3,
                               glm::vec4, std::shared_ptr<Tamsel::Engine::Object>>;

    std::string NameSpace;
    std::string FullTypeName;
    std::string TypeName;
    std::vector<std::string> SerializedFieldNameInfos;
    std::vector<std::shared_ptr<SerializedTypeStruct>> SerializedFieldValues;
    // The scripts' rebuilding method, looked up on the first hand-over (again after a new load).
    static inline Tamsel::Script::ScriptRef DeserializedMethod;

    static std::string GetFieldNameInfo(const Field* field);
    int AddFieldIfNotExist(const Field& field, const Value& initial);
    void SetFieldValue(const Field& field, const Value& value);
    // Throws Tamsel::Script::InvalidCastError for a value of the wrong kind.
    void SetFieldValue(int index, const Field& field, const Value& value);
    Value GetFieldValue(const Field& field) const;
    Value GetFieldValue(int index, const Field& field) const;
    void Clear();
    int IndexOf(const Field& field) const;

    // Fills the component from its JSON form (see above); on failure nothing changes and
    // `error` says why.
    bool FromJsonValue(const nlohmann::json& json, std::string& error);
    bool FromJson(std::string_view text, std::string& error);

protected:
    void Awake() override;
};

// The type names of the keys.
const char* FieldTypeName(ILCompnentSerialiser::FieldType type);
