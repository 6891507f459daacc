// The serialiser's lists and value records as the scripts read and write them. The lists are
// indexed from 0, as the serialiser's own indices are (-1 is "absent").
#include <lua.hpp>

#include "platform/script/ValueTypes.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ILCompnentSerialiser.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {
namespace {

using Script::ClassBuilder;
using Script::Lua;
using Value = ILCompnentSerialiser::SerializedTypeStruct;

// A live view of the owner's SerializedFieldNameInfos, not a copy, so what a script changes here
// changes the component. The shared owner keeps the serialiser in memory for as long as a script
// holds the list.
struct NameList {
    std::shared_ptr<ILCompnentSerialiser> owner;
};
// The same kind of view over SerializedFieldValues. It is a type of its own because the script
// class, with its fallbacks, is looked up by C++ type through ClassOf.
struct ValueList {
    std::shared_ptr<ILCompnentSerialiser> owner;
};
// Holds the whole record rather than a pointer to its baseValue part, so the part cannot outlive
// the record it sits in.
struct BaseView {
    std::shared_ptr<Value> owner;
};
// The counterpart of BaseView for the record's unityValue part, with the same ownership.
struct UnityView {
    std::shared_ptr<Value> owner;
};

// Reads the key from stack slot 2 and checks it against the current size that the caller passes
// in. With a count of 3 the indices 0 to 2 pass while -1 and 3 raise a script error; an empty list
// refuses every index.
template <class List>
size_t IndexAt(lua_State* L, const List& list, size_t count) {
    const lua_Integer index = Lua<lua_Integer>::Get(L, 2);
    if (index < 0 || static_cast<size_t>(index) >= count) {
        // luaL_error does not return, so the cast at the end is reached only with an index inside
        // the list.
        luaL_error(L, "index %d is out of range (Count %d)", static_cast<int>(index), static_cast<int>(count));
    }
    (void)list;
    return static_cast<size_t>(index);
}

// Leaves one new table on the stack, its keys being the single letters of names in component
// order: "xyzw" stores v[0] under x, "rgba" stores it under r. The names text must have at least
// four letters.
void PushFour(lua_State* L, const glm::vec4& v, const char* names) {
    lua_createtable(L, 0, 4);
    for (int k = 0; k < 4; ++k) {
        lua_pushnumber(L, v[k]);
        lua_setfield(L, -2, std::string(1, names[k]).c_str());
    }
}
// The reverse of PushFour. A component the table lacks reads as 0, so {x=1, w=2} with "xyzw" gives
// (1, 0, 0, 2); anything but a table raises an argument error.
glm::vec4 GetFour(lua_State* L, int index, const char* names) {
    luaL_checktype(L, index, LUA_TTABLE);
    glm::vec4 v(0.0f);
    for (int k = 0; k < 4; ++k) {
        lua_getfield(L, index, std::string(1, names[k]).c_str());
        if (!lua_isnil(L, -1)) v[k] = Lua<float>::Get(L, -1);
        lua_pop(L, 1);
    }
    return v;
}

}  // namespace

namespace Bindings {

// Registers the component, its two list views, the value record and the record's two views. The
// fallbacks and raw accessors are set on ClassOf of the same types the builders describe.
void RegisterSerialiser(lua_State* L) {
    ClassBuilder<ILCompnentSerialiser> serialiser(L, "ILCompnentSerialiser");
    serialiser.Base<Engine::Component>()
        .Field("NameSpace", &ILCompnentSerialiser::NameSpace)
        .Field("FullTypeName", &ILCompnentSerialiser::FullTypeName)
        .Field("TypeName", &ILCompnentSerialiser::TypeName)
        .Getter("SerializedFieldNameInfos",
                [](ILCompnentSerialiser& s) {
                    // The view needs shared ownership, so the serialiser must itself be held by a
                    // shared_ptr. Each read of the property makes a new view, yet all of them
                    // reach the same list.
                    return std::make_shared<NameList>(
                        NameList{std::static_pointer_cast<ILCompnentSerialiser>(s.shared_from_this())});
                })
        .Getter("SerializedFieldValues", [](ILCompnentSerialiser& s) {
            return std::make_shared<ValueList>(
                ValueList{std::static_pointer_cast<ILCompnentSerialiser>(s.shared_from_this())});
        });
    AsComponent<ILCompnentSerialiser>(serialiser);

    // Add and Clear touch the names alone. A script has to change the value list in step, because
    // Awake hands nothing over when the two sizes differ.
    ClassBuilder<NameList>(L, "ILCompnentSerialiser.NameList")
        .Getter("Count", [](NameList& l) { return static_cast<int>(l.owner->SerializedFieldNameInfos.size()); })
        .Method("Add",
                [](NameList& l, std::string key) { l.owner->SerializedFieldNameInfos.push_back(std::move(key)); })
        .Method("Clear", [](NameList& l) { l.owner->SerializedFieldNameInfos.clear(); });
    // Handles numeric keys such as list[0]. Any other key, even the text "0", gives back no
    // result.
    Script::ClassOf<NameList>().indexFallback = [](lua_State* S) {
        auto& list = *Script::Detail::Self<NameList>(S);
        if (lua_type(S, 2) != LUA_TNUMBER) return 0;
        Lua<std::string>::Push(
            S, list.owner->SerializedFieldNameInfos[IndexAt(S, list, list.owner->SerializedFieldNameInfos.size())]);
        return 1;
    };
    // Replaces an existing entry only: with a Count of 2, indices 0 and 1 can be written, and
    // index 2 is an error, so growing the list goes through Add.
    Script::ClassOf<NameList>().newIndexFallback = [](lua_State* S) {
        auto& list = *Script::Detail::Self<NameList>(S);
        list.owner->SerializedFieldNameInfos[IndexAt(S, list, list.owner->SerializedFieldNameInfos.size())] =
            Lua<std::string>::Get(S, 3);
        return 0;
    };

    ClassBuilder<ValueList>(L, "ILCompnentSerialiser.ValueList")
        .Getter("Count", [](ValueList& l) { return static_cast<int>(l.owner->SerializedFieldValues.size()); })
        .Method("Add",
                [](ValueList& l) {
                    // The record returned is the one stored in the list, so a script can fill in
                    // the result of Add directly.
                    l.owner->SerializedFieldValues.push_back(std::make_shared<Value>());
                    return l.owner->SerializedFieldValues.back();
                })
        .Method("Clear", [](ValueList& l) { l.owner->SerializedFieldValues.clear(); });
    Script::ClassOf<ValueList>().indexFallback = [](lua_State* S) {
        auto& list = *Script::Detail::Self<ValueList>(S);
        if (lua_type(S, 2) != LUA_TNUMBER) return 0;
        auto& slot = list.owner->SerializedFieldValues[IndexAt(S, list, list.owner->SerializedFieldValues.size())];
        // The slot is taken by reference, so a record made for an empty slot stays in the list.
        // Without that, the script would write into a record the list does not know.
        if (!slot) slot = std::make_shared<Value>();
        Script::PushShared(S, slot);
        return 1;
    };

    ClassBuilder<Value>(L, "ILCompnentSerialiser.SerializedTypeStruct")
        .Field("stringValue", &Value::stringValue)
        .Field("objectValue", &Value::objectValue);
    // The two views hold their record.
    auto& value = Script::ClassOf<Value>();
    // Set as a raw accessor because Self gives the shared pointer the view must hold; the plain
    // Value reference would not carry the ownership.
    value.getters["baseValue"] = [](lua_State* S) {
        auto self = Script::Detail::Self<Value>(S);
        Script::PushShared(S, std::make_shared<BaseView>(BaseView{self}));
        return 1;
    };
    value.getters["unityValue"] = [](lua_State* S) {
        auto self = Script::Detail::Self<Value>(S);
        Script::PushShared(S, std::make_shared<UnityView>(UnityView{self}));
        return 1;
    };

    // Accessors go through the owner into the record, so value.baseValue.intValue = 5 changes the
    // record even though baseValue gives a new view on each read.
    ClassBuilder<BaseView>(L, "ILCompnentSerialiser.BaseTypeStruct")
        .Getter("boolValue", [](BaseView& b) { return b.owner->baseValue.boolValue(); })
        .Setter("boolValue", [](BaseView& b, bool v) { b.owner->baseValue.set_boolValue(v); })
        .Getter("floatValue", [](BaseView& b) { return b.owner->baseValue.floatValue(); })
        .Setter("floatValue", [](BaseView& b, float v) { b.owner->baseValue.set_floatValue(v); })
        .Getter("intValue", [](BaseView& b) { return b.owner->baseValue.intValue(); })
        .Setter("intValue", [](BaseView& b, int32_t v) { b.owner->baseValue.set_intValue(v); });
    ClassBuilder<UnityView>(L, "ILCompnentSerialiser.UnityTypeStruct")
        .Getter("vector2Value", [](UnityView& u) { return u.owner->unityValue.vector2Value(); })
        .Setter("vector2Value", [](UnityView& u, glm::vec2 v) { u.owner->unityValue.set_vector2Value(v); })
        .Getter("vector3Value", [](UnityView& u) { return u.owner->unityValue.vector3Value(); })
        .Setter("vector3Value", [](UnityView& u, glm::vec3 v) { u.owner->unityValue.set_vector3Value(v); });
    auto& unity = Script::ClassOf<UnityView>();
    // Four-component values travel as plain tables built by PushFour, unlike the two- and
    // three-component ones above.
    unity.getters["vector4Value"] = [](lua_State* S) {
        PushFour(S, Script::Detail::Self<UnityView>(S)->owner->unityValue.vector4Value(), "xyzw");
        return 1;
    };
    unity.getters["colorValue"] = [](lua_State* S) {
        PushFour(S, Script::Detail::Self<UnityView>(S)->owner->unityValue.colorValue(), "rgba");
        return 1;
    };
    unity.setters["vector4Value"] = [](lua_State* S) {
        Script::Detail::Self<UnityView>(S)->owner->unityValue.set_vector4Value(GetFour(S, 2, "xyzw"));
        return 0;
    };
    // The whole colour is replaced, not merged: assigning {r=1, a=1} stores (1, 0, 0, 1), whatever
    // green and blue were before. A plain table with x, y, z and w keys would store four zeros
    // here.
    unity.setters["colorValue"] = [](lua_State* S) {
        Script::Detail::Self<UnityView>(S)->owner->unityValue.set_colorValue(GetFour(S, 2, "rgba"));
        return 0;
    };
}

}  // namespace Bindings
}  // namespace Tamsel
