// Serialised script fields: the key format, storing and reading by type, the JSON form, and the
// hand-over to the scripts when the component is created.
#include <nlohmann/json.hpp>

#include "platform/script/ScriptError.h"
#include "shell/scripthost/ILCompnentSerialiser.h"
#include "tests/scripthost/ScriptHostFixture.h"

namespace Tamsel::Testing {
namespace {

using Field = ILCompnentSerialiser::Field;
using Type = ILCompnentSerialiser::FieldType;
using Value = ILCompnentSerialiser::Value;

// Every test starts with an empty serialiser of its own. The first two tests work on it directly,
// while the hand-over test lets game objects create theirs through AddComponent. The names host,
// engine, lines, Logged, Global and Exec used below come from the base fixture.
class SerialiserTest : public ScriptHostFixture {
protected:
    std::shared_ptr<ILCompnentSerialiser> serialiser = std::make_shared<ILCompnentSerialiser>();
};

// The checks share one serialiser and build on each other: speed is stored first at index 0 and
// must still hold 1.5 after the casts that fail further down, and the log must stay empty until
// the unsupported type is tried.
TEST_F(SerialiserTest, FieldTable) {
    const Field speed = Field::Of("speed", Type::Single);
    const Field count = Field::Of("count", Type::Int32);
    const Field countText = Field::Of("count", Type::String);
    // The key joins the name and the type with a plus sign, so two fields called count with
    // different types get different keys and can live side by side. A null field gives an empty
    // key instead of a crash.
    EXPECT_EQ(ILCompnentSerialiser::GetFieldNameInfo(&speed), "speed+Single");
    EXPECT_EQ(ILCompnentSerialiser::GetFieldNameInfo(nullptr), "");
    EXPECT_NE(ILCompnentSerialiser::GetFieldNameInfo(&count), ILCompnentSerialiser::GetFieldNameInfo(&countText));

    // The return value is the field's index in the table. The second call finds the key, returns
    // the same 0 and leaves 1.5 in place of the offered 9.0.
    EXPECT_EQ(serialiser->AddFieldIfNotExist(speed, 1.5f), 0);
    EXPECT_EQ(serialiser->AddFieldIfNotExist(speed, 9.0f), 0);  // present: not overwritten
    EXPECT_EQ(std::get<float>(serialiser->GetFieldValue(speed)), 1.5f);

    struct IntCase {
        Value given;
        int32_t stored;
    };
    // Fractions round to the nearest whole number and exact halves go to the even neighbour: 6.5
    // gives 6, 7.5 gives 8 and -6.5 gives -6. Plain truncation would fail on 6.6, and rounding
    // halves upwards would fail on 6.5. A bool counts as 1, an empty value as 0, and numeric text
    // is parsed.
    const IntCase ints[] = {{6.6, 7},
                            {6.5, 6},
                            {7.5, 8},
                            {-6.5, -6},
                            {6.6f, 7},
                            {int64_t{12}, 12},
                            {true, 1},
                            {std::monostate(), 0},
                            {std::string("41"), 41}};
    const int index = serialiser->AddFieldIfNotExist(count, 0);
    for (const auto& c : ints) {
        // Writing goes by index and reading goes by field, so this also shows that both routes
        // reach the same slot. A mismatch prints the variant's alternative index, which tells
        // which input type failed.
        serialiser->SetFieldValue(index, count, c.given);
        EXPECT_EQ(std::get<int32_t>(serialiser->GetFieldValue(count)), c.stored) << c.given.index();
    }
    // Conversion does not work in every direction. An Int32 field accepts a float, but a Single
    // field refuses an int32_t. The next line fails on range, since 2 to the power of 40 is far
    // above the largest int32_t, 2147483647, and the last one because a vector has no integer
    // form.
    EXPECT_THROW(serialiser->SetFieldValue(speed, int32_t{3}), Script::InvalidCastError);
    EXPECT_THROW(serialiser->SetFieldValue(count, int64_t{1} << 40), Script::InvalidCastError);
    EXPECT_THROW(serialiser->SetFieldValue(count, glm::vec2(1, 2)), Script::InvalidCastError);
    EXPECT_EQ(std::get<float>(serialiser->GetFieldValue(speed)), 1.5f);  // unchanged by the failure

    const Field offset = Field::Of("offset", Type::Vector3);
    const Field tint = Field::Of("tint", Type::Color);
    // A Color travels as a glm::vec4 and a Vector3 as a glm::vec3, so reading with std::get needs
    // the matching vector type or it throws.
    serialiser->AddFieldIfNotExist(offset, glm::vec3(1, 2, 3));
    serialiser->AddFieldIfNotExist(tint, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(std::get<glm::vec3>(serialiser->GetFieldValue(offset)), glm::vec3(1, 2, 3));
    EXPECT_EQ(std::get<glm::vec4>(serialiser->GetFieldValue(tint)), glm::vec4(1, 0, 0, 1));

    // Out of range and absent: nothing, without a log line.
    serialiser->SetFieldValue(-1, speed, 2.0f);
    serialiser->SetFieldValue(99, speed, 2.0f);
    // An absent field reads as std::monostate, so a caller has to test for it before using
    // std::get on the result.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(serialiser->GetFieldValue(Field::Of("absent", Type::Single))));
    EXPECT_TRUE(lines.empty());

    // A type without an implementation is reported through the log, not by an exception, on
    // storing as well as on reading. It comes after the empty-log check because its own lines
    // would break that check.
    const Field odd = Field::OfType("odd", "Dictionary", "System.Collections.Generic.Dictionary", false);
    serialiser->AddFieldIfNotExist(odd, std::monostate());
    EXPECT_TRUE(Logged("SetFieldValue: odd 未实现的类型定义：System.Collections.Generic.Dictionary"));
    serialiser->GetFieldValue(odd);
    EXPECT_TRUE(Logged("GetFieldValue: odd 未实现的类型定义："));
    serialiser->Clear();
    // Names and values are parallel lists matched by index, so Clear has to empty both together.
    EXPECT_TRUE(serialiser->SerializedFieldNameInfos.empty() && serialiser->SerializedFieldValues.empty());
}

TEST_F(SerialiserTest, JsonForm) {
    std::string error;
    // One field of each of six types, with two values that need converting on the way in: 0.1 is
    // narrowed to a float, and 6.5 meets an Int32 field.
    ASSERT_TRUE(serialiser->FromJson(R"({"NameSpace": "Tamsel.HotScripts", "FullTypeName": "Tamsel.HotScripts.Spinner",
        "TypeName": "Spinner", "fields": [
            {"name": "speed", "type": "Single", "value": 0.1},
            {"name": "count", "type": "Int32", "value": 6.5},
            {"name": "on", "type": "Boolean", "value": true},
            {"name": "title", "type": "String", "value": "hi"},
            {"name": "offset", "type": "Vector3", "value": [0, 1, 0]},
            {"name": "tint", "type": "Color", "value": [1, 0.5, 0, 1]}]})",
                                     error))
        << error;
    EXPECT_EQ(serialiser->FullTypeName, "Tamsel.HotScripts.Spinner");
    // The order of the JSON array is kept, which matters because a script pairs names and values
    // by position.
    EXPECT_EQ(serialiser->SerializedFieldNameInfos,
              (std::vector<std::string>{"speed+Single", "count+Int32", "on+Boolean", "title+String", "offset+Vector3",
                                        "tint+Color"}));
    // The comparison is with 0.1f, not 0.1: the nearest float and the nearest double to 0.1
    // differ, so a double literal would not match. The 6.5 becomes 6 by the same half-to-even
    // rounding as in SetFieldValue.
    EXPECT_EQ(std::get<float>(serialiser->GetFieldValue(Field::Of("speed", Type::Single))), 0.1f);
    EXPECT_EQ(std::get<int32_t>(serialiser->GetFieldValue(Field::Of("count", Type::Int32))), 6);

    // In order: a root that is no object, text that does not parse, an unknown type, a value of
    // the wrong kind, a vector with two numbers instead of three, a type name that is no string,
    // and a field without a name.
    const char* bad[] = {"[]",
                         "not json",
                         R"({"fields": [{"name": "x", "type": "Dictionary"}]})",
                         R"({"fields": [{"name": "x", "type": "Single", "value": "text"}]})",
                         R"({"fields": [{"name": "v", "type": "Vector3", "value": [1, 2]}]})",
                         R"({"FullTypeName": 3})",
                         R"({"fields": [{"type": "Single"}]})"};
    for (const char* text : bad) {
        EXPECT_FALSE(serialiser->FromJson(std::string_view(text), error)) << text;
        // A failed parse must leave the six fields from the good text as they were. The size is
        // checked after each bad text, so one that cleared or half-filled the table is named in
        // the message.
        EXPECT_EQ(serialiser->SerializedFieldNameInfos.size(), 6u) << text;  // nothing lost
    }
}

// Creating a component with content must call the script function once, and the script must be
// able to rebuild an object from the two lists. The script counts its calls in handed and keeps
// the last object in built, which the test reads back.
TEST_F(SerialiserTest, HandOverBuildsTheScriptComponent) {
    std::string error;
    const char* content = R"({"FullTypeName": "Tamsel.HotScripts.Spinner", "fields": [
        {"name": "speed", "type": "Single", "value": 1.5}, {"name": "count", "type": "Int32", "value": 6.6},
        {"name": "offset", "type": "Vector3", "value": [0, 2, 0]}, {"name": "tint", "type": "Color", "value": [1, 0, 0, 1]}]})";

    // Before the assembly is loaded: nothing, and nothing is queued.
    auto early = Engine::GameObject::Create("Early");
    auto early_serialiser = std::make_shared<ILCompnentSerialiser>();
    ASSERT_TRUE(early_serialiser->FromJson(std::string_view(content), error));

    ASSERT_TRUE(host->LoadDebug(R"(
        Spinner = Tamsel.Class("Tamsel.HotScripts.Spinner", Engine.ScriptBehaviour)
        local Extends = Tamsel.Class("Tamsel.HotScripts.GameObjectExtends")
        function Extends.DeserializedFromILComSerialiser(serialiser)
            local class = Spinner  -- the class named by serialiser.FullTypeName
            local object = serialiser.gameObject:AddComponent(class)
            local names, values = serialiser.SerializedFieldNameInfos, serialiser.SerializedFieldValues
            for i = 0, names.Count - 1 do
                local name, type = names[i]:match("^(.-)%+(.*)$")
                local v = values[i]
                if type == "Single" then object[name] = v.baseValue.floatValue
                elseif type == "Int32" then object[name] = v.baseValue.intValue
                elseif type == "Vector3" then object[name] = v.unityValue.vector3Value
                elseif type == "Color" then object[name] = v.unityValue.colorValue.r end
            end
            built = object
            handed = (handed or 0) + 1
        end
    )")) << host->loadError();
    early->AddComponent<ILCompnentSerialiser>();  // an empty one is skipped
    // The global is still unset, which reads as an empty string, so the script function has not
    // run yet.
    EXPECT_EQ(Global("handed"), "");

    auto object = Engine::GameObject::Create("Spinning");
    engine.Step(0.01f);
    auto attached = object->AddComponent<ILCompnentSerialiser>();
    ASSERT_TRUE(attached);
    // Filled after creation here, so hand it over once more by a second component.
    auto second = Engine::GameObject::Create("Second");
    // The constructor fills the fields, so they are present before AddComponent can run any
    // creation step on the object. Calling FromJson on the pointer that AddComponent returns would
    // come too late for the hand-over.
    struct Filled : ILCompnentSerialiser {
        Filled() {
            std::string e;
            FromJson(std::string_view(R"({"FullTypeName": "Tamsel.HotScripts.Spinner", "fields": [
                {"name": "speed", "type": "Single", "value": 1.5}, {"name": "count", "type": "Int32", "value": 6.6},
                {"name": "offset", "type": "Vector3", "value": [0, 2, 0]}, {"name": "tint", "type": "Color", "value": [1, 0, 0, 1]}]})"),
                     e);
        }
    };
    second->AddComponent<Filled>();
    // Exactly one call: the two empty components attached before added nothing to the count. A
    // parse failure inside Filled, whose error text is dropped, would also show up here.
    EXPECT_EQ(Global("handed"), "1");
    // The count of 6.6 arrives as 7, so the script sees the converted value and not the JSON
    // number. An empty result from Exec means that the assert held.
    EXPECT_EQ(
        Exec(
            "assert(built.speed == 1.5 and built.count == 7 and built.offset == Vector3(0, 2, 0) and built.tint == 1)"),
        "");
}

}  // namespace
}  // namespace Tamsel::Testing
