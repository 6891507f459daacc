// The host API offered to the scripts now: the script host itself, the event centre, timers,
// logging, content loading, records by name and the JSON mapper (step 1 of the
// registrations). Localisation, requests, scenes and the application manager add theirs
// through ScriptRegistrations::AddExtension.
#include <algorithm>
#include <lua.hpp>
#include <nlohmann/json.hpp>

#include "core/content/ResManager.h"
#include "core/events/EventCenter.h"
#include "core/log/UnityLogHelper.h"
#include "core/timer/TimerV2.h"
#include "platform/engine/Scene.h"
#include "platform/script/Callbacks.h"
#include "platform/tars/TarsStruct.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/SpriteSets.h"
#include "protocol/Registry.h"
#include "protocol/avatar/SavedAvatars.h"
#include "protocol/commerce/Goods.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/rooms/SongsAndChat.h"
#include "protocol/shared/User.h"
#include "shell/scripthost/ContentValues.h"
#include "shell/scripthost/ILRuntimeMgr.h"
#include "shell/scripthost/LuaJson.h"
#include "shell/scripthost/ScriptComponent.h"
#include "shell/scripthost/ScriptRegistrations.h"
#include "shell/scripthost/ScriptRoutine.h"

namespace Tamsel {
namespace {

using Common::EventCenter;
using Common::UnityLogHelper;
using Script::ClassBuilder;
using Script::Guarded;
using Script::Lua;

// --- the script host

int DoCoroutine(lua_State* L) {
    // The host is at index 1 and the script's routine at index 2. The handle is copied into a
    // shared object so that the script can keep it and pass it to DestroyCoroutine later.
    auto host = Script::Detail::Self<ILRuntimeMgr>(L);
    auto handle = host->DoCoroutine(MakeScriptRoutine(L, 2));
    Script::PushShared(L, std::make_shared<Engine::RoutineHandle>(handle));
    return 1;
}

// Looks a component up by a script table, which must be at index 2; any other type raises an
// argument error before the host is asked.
int HostGetComponent(lua_State* L) {
    auto host = Script::Detail::Self<ILRuntimeMgr>(L);
    luaL_checktype(L, 2, LUA_TTABLE);
    Script::PushShared(L, host->GetComponent(L, 2));
    return 1;
}

// --- the event centre

// (id, "Action<Int32>", fn) or (id, Tamsel.Delegate(...)); a plain function must name its
// signature, since the event centre fixes an id's argument types from its first listener.
int AddListener(lua_State* L, bool pre) {
    // Both forms end with the function in fn and its signature in signature; the rest of the
    // method no longer cares which form was used.
    const int eventId = Lua<int>::Get(L, 1);
    Script::ScriptRef fn;
    const Script::Signature* signature = nullptr;
    if (lua_type(L, 2) == LUA_TSTRING) {
        // In this form the signature's name is at index 2 and the function at index 3. The name is
        // looked up first, so a misspelt signature is reported as such and not as a bad function.
        const std::string name = lua_tostring(L, 2);
        signature = Script::FindSignature(name);
        if (!signature) return luaL_error(L, "no callback signature '%s' is registered", name.c_str());
        luaL_checktype(L, 3, LUA_TFUNCTION);
        fn = Script::ScriptRef(L, 3);
    } else if (!luaL_testudata(L, 2, "Delegate") ||
               !Script::Detail::ReadCallback(L, 2, Script::SignatureOf<void()>(), fn, signature)) {
        return luaL_error(L, "AddListener(id, signature, fn) or AddListener(id, Tamsel.Delegate(signature, fn))");
    }
    // Being a known callback signature is not enough: the event centre also needs a matching event
    // signature, which supplies the code that wraps a script function as a listener.
    const EventSignature* event = FindEventSignature(signature->name);
    if (!event) return luaL_error(L, "callbacks of %s cannot listen to events", signature->name.c_str());
    auto& holds = HoldsOf(L);
    for (const auto& held : holds.listeners) {
        // The same function again moves it to the end, as the event centre does.
        if (held.pre == pre && held.eventId == eventId && held.function == fn.identity()) {
            // The listener made the first time is passed again, not a new wrapper, so the event
            // centre is given the object it already knows. The held entry stays as it is.
            pre ? EventCenter::AddPreListener(eventId, held.listener)
                : EventCenter::AddListener(eventId, held.listener);
            return 0;
        }
    }
    // Wraps the script function as a listener of the event's argument types. This same object must
    // be kept, as it is what a later removal has to pass to the event centre.
    const Common::EventListener listener = event->listener(fn);
    // The dispatcher is taken directly because its list is searched right after the call, to see
    // whether the listener was accepted.
    auto& dispatcher = pre ? EventCenter::PreOnDispatcher() : EventCenter::OnDispatcher();
    dispatcher.OnEvent(eventId, listener);
    // Only a listener the event centre took is held (one of another type is refused).
    if (const auto* list = dispatcher.Find(eventId);
        list && !list->empty() &&
        std::find(list->listeners->begin(), list->listeners->end(), listener) != list->listeners->end()) {
        // The function's identity is stored beside the listener, since a script removes by
        // function and has never seen the wrapper.
        holds.listeners.push_back({pre, eventId, fn.identity(), listener});
    }
    return 0;
}

// Finds the held entry by phase, id and function, then removes its listener from the event centre.
// A function that was never added, or was added in the other phase, matches nothing and the call
// ends quietly.
int RemoveListener(lua_State* L, bool pre) {
    const int eventId = Lua<int>::Get(L, 1);
    // With RemoveListener(7, "Action<Int32>", fn) there are three arguments and the function is at
    // 3; with RemoveListener(7, fn) it is at 2. The signature's name is not compared.
    const int at = lua_gettop(L) >= 3 ? 3 : 2;  // (id, fn), (id, delegate) or (id, signature, fn)
    Script::ScriptRef fn;
    const Script::Signature* signature = nullptr;
    // Something that can't be read as a callback can't have been added either, so it is ignored
    // without an error.
    if (!Script::Detail::ReadCallback(L, at, Script::SignatureOf<void()>(), fn, signature)) return 0;
    auto& listeners = HoldsOf(L).listeners;
    for (auto it = listeners.begin(); it != listeners.end(); ++it) {
        if (it->pre == pre && it->eventId == eventId && it->function == fn.identity()) {
            // Copied before the erase, which destroys the entry it belongs to. The erase also
            // invalidates the iterator, so the loop must stop here; AddListener keeps one entry
            // per phase, id and function, so no second match is missed.
            const auto listener = it->listener;
            listeners.erase(it);
            pre ? EventCenter::RemovePreListener(eventId, listener) : EventCenter::RemoveListener(eventId, listener);
            break;
        }
    }
    return 0;
}

// (id) or (id, "Action<Int32>", 5)
int Broadcast(lua_State* L) {
    // An id alone broadcasts without arguments. Arguments need the signature's name, because a Lua
    // number does not tell which C++ type the listeners expect.
    const int eventId = Lua<int>::Get(L, 1);
    if (lua_gettop(L) < 2) {
        return Guarded(L, [&] {
            EventCenter::Broadcast(eventId);
            return 0;
        });
    }
    const std::string name = Lua<std::string>::Get(L, 2);
    const EventSignature* event = FindEventSignature(name);
    if (!event) return luaL_error(L, "no event signature '%s' is registered", name.c_str());
    return Guarded(L, [&] {
        // The 3 is the stack index of the first event argument: in Broadcast(7, "Action<Int32>",
        // 5) the id is at 1, the name at 2 and the value 5 at 3.
        event->broadcast(L, eventId, 3);
        return 0;
    });
}

// --- timers

int CreateTimer(lua_State* L) {
    // Delay and action are required, the rest optional. Create(2, fn) means one loop, interval 0
    // and realTime false; nil skips an argument in the middle, as in Create(2, fn, nil, nil,
    // true).
    const float delay = Lua<float>::Get(L, 1);
    auto action = Lua<Common::Action>::Get(L, 2);
    const int loops = lua_isnoneornil(L, 3) ? 1 : Lua<int>::Get(L, 3);
    const float interval = lua_isnoneornil(L, 4) ? 0.0f : Lua<float>::Get(L, 4);
    const bool realTime = lua_isnoneornil(L, 5) ? false : Lua<bool>::Get(L, 5);
    auto timer = Common::TimerV2::Create(delay, std::move(action), loops, interval, realTime);
    // The timer is recorded in the state's holds as well as given to the script, so it can still
    // be reached when the holds are dropped. Nothing here calls Start.
    HoldsOf(L).timers.push_back(timer);
    Script::PushShared(L, timer);
    return 1;
}

// --- logging: (text) or (tag, text)

template <void (*OneText)(const std::string&), void (*Tagged)(const std::string&, const std::string&)>
int Log(lua_State* L) {
    // The argument count picks the form: Info("lost") logs a text, Info("net", "lost") logs the
    // second text under the tag "net". The target functions are template arguments, so each
    // instance is a plain function without captures and fits a luaL_Reg entry.
    if (lua_gettop(L) >= 2) {
        Tagged(Lua<std::string>::Get(L, 1), Lua<std::string>::Get(L, 2));
    } else {
        OneText(Lua<std::string>::Get(L, 1));
    }
    return 0;
}
// Gives Debug the one-text shape that Log needs, with UnityInfoStr as the tag.
void DebugOne(const std::string& text) { UnityLogHelper::Debug(UnityLogHelper::UnityInfoStr, text); }

// --- content

template <class T>
void BindHandle(lua_State* L, const std::string& name) {
    using Handle = Common::LoadHandle<T>;
    // Binds the handle of one asset type as its own class; the name "Sprite" gives
    // Tamsel.LoadHandle.Sprite. A type needs this before its handles are pushed to scripts.
    ClassBuilder<Handle>(L, "Tamsel.LoadHandle." + name)
        .Getter("resName", [](Handle& h) { return h.resName; })
        .Getter("isComplete", [](Handle& h) { return h.isComplete; })
        .Getter("isSuccess", [](Handle& h) { return h.isSuccess; })
        .Getter("isRelease", [](Handle& h) { return h.isRelease; })
        .Getter("progress", [](Handle& h) { return h.Progress(); })
        .Getter("result", [](Handle& h) { return h.result(); })
        .Method("Release", [](Handle& h) { h.Release(); });
    // Lets a script routine yield a load handle and go on when its task is done. A reader answers
    // nullopt for a value that is not its own handle type, so there is one reader per type, and
    // the class check in ToObject is what makes the cast below valid.
    AddYieldReader([](lua_State* S, int index) -> std::optional<Engine::WaitCondition> {
        auto handle = Script::ToObject(S, index, Script::ClassOf<Handle>());
        if (!handle) return std::nullopt;
        return Engine::WaitFor(std::static_pointer_cast<Handle>(handle)->Task()).condition;
    });
}

// Does the load for one asset type. Arguments are read from index 2, since LoadAssetAsync has
// already used index 1 for the type's name. The handle is returned besides the callbacks, so a
// script may yield on it instead.
template <class T>
int LoadAsset(lua_State* L) {
    const std::string address = Lua<std::string>::Get(L, 2);
    auto success = Lua<std::function<void(std::shared_ptr<T>)>>::Get(L, 3);
    auto fail = Lua<std::function<void()>>::Get(L, 4);
    Script::PushShared(L, Common::ResManager::Instance().LoadAssetAsync<T>(address, success, fail));
    return 1;
}

// ResManager.LoadAssetAsync("TextAsset" | "Sprite" | "Texture2D", address, success, fail)
int LoadAssetAsync(lua_State* L) {
    // The asset type is a template argument and must be fixed at compile time, so the script's
    // string is compared with the three supported names. The comparison is exact: "sprite" is
    // refused with an error.
    const std::string type = Lua<std::string>::Get(L, 1);
    if (type == Catalog::TextAsset::kTypeName) return LoadAsset<Catalog::TextAsset>(L);
    if (type == Catalog::Sprite::kTypeName) return LoadAsset<Catalog::Sprite>(L);
    if (type == Catalog::Texture2D::kTypeName) return LoadAsset<Catalog::Texture2D>(L);
    return luaL_error(L, "LoadAssetAsync: no asset type '%s' (TextAsset, Sprite, Texture2D)", type.c_str());
}

// --- records by name

std::shared_ptr<tamsel::TarsStruct> RecordAt(lua_State* L, int index) {
    // Asks for the base class, so an object of any class bound with TarsStruct as its base is
    // accepted. Other values raise an argument error naming this index, and callers can use the
    // result without a null test.
    auto record =
        std::static_pointer_cast<tamsel::TarsStruct>(Script::ToObject(L, index, Script::ClassOf<tamsel::TarsStruct>()));
    if (!record) Script::RaiseArgError(L, index, "a record");
    return record;
}

// Searches the record's field list by exact name. Null means either that the record has no type
// info or that it has no such field, and the callers treat both as an unknown field.
const tamsel::tars::FieldInfo* FieldOf(const tamsel::TarsStruct& record, std::string_view name) {
    const auto* info = record.Info();
    if (!info) return nullptr;
    for (const auto& field : info->Fields()) {
        if (name == field.name) return &field;
    }
    return nullptr;
}

// Reads a field by writing the whole record to JSON and pushing one member of it. A list or nested
// record therefore arrives as a copy: after local t = r.tags, changing t leaves r alone until
// r.tags = t is run. The cost grows with the record, not the field, so loops should read a field
// once.
int RecordIndex(lua_State* L) {
    auto record = RecordAt(L, 1);
    // Returning 0 results makes the expression nil in Lua, so unknown fields and keys that are not
    // strings read as nil.
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string name = lua_tostring(L, 2);
    if (!FieldOf(*record, name)) return 0;
    // With exceptions turned off, a parse failure gives a discarded value, which the next line
    // tests for.
    const auto json = nlohmann::json::parse(tamsel::tars::ToJson(*record), nullptr, false);
    if (json.is_discarded() || !json.contains(name)) return 0;
    PushJson(L, json[name]);
    return 1;
}

// Writes a field as JSON, the reverse of RecordIndex.
int RecordNewIndex(lua_State* L) {
    auto record = RecordAt(L, 1);
    const std::string name = Lua<std::string>::Get(L, 2);
    // Unlike a read, a write to an unknown field is an error, so a misspelt name does not vanish
    // unnoticed.
    if (!FieldOf(*record, name)) {
        return luaL_error(L, "record %s has no field '%s'", record->Info() ? record->Info()->name : "?", name.c_str());
    }
    // Builds an object with one member: r.level = 3 gives {"level":3}. The name goes through dump
    // so that it is quoted and escaped as JSON requires.
    std::string text = "{" + nlohmann::json(name).dump() + ":" + LuaToJsonText(L, 3) + "}";
    return Guarded(L, [&] {
        // Read into a copy first, so a bad value leaves the record as it was.
        auto copy = tamsel::protocol::CreateRecord(record->Info()->name);
        // Brings the copy to the record's present values. The one-member text is then read over
        // it, which relies on FromJson leaving fields absent from the text alone.
        tamsel::tars::FromJson(tamsel::tars::ToJson(*record), *copy);
        tamsel::tars::FromJson(text, *copy);
        // Reached when the new value was read without an exception; not until now is the script's
        // record changed.
        tamsel::tars::FromJson(tamsel::tars::ToJson(*copy), *record);
        return 0;
    });
}

// luaL_error does not return, so a caller that gets a result back has a record and needs no null
// test.
std::shared_ptr<tamsel::TarsStruct> NewRecord(lua_State* L, const std::string& name) {
    auto record = tamsel::protocol::CreateRecord(name);
    if (!record) luaL_error(L, "no record '%s'", name.c_str());
    return record;
}

template <class R>
void BindRecord(lua_State* L) {
    // A temporary R supplies the name, so a type called Song would become Records.Song. Nothing
    // else is bound on it: methods and field access come from the base.
    ClassBuilder<R>(L, std::string("Records.") + R().Info()->name).template Base<tamsel::TarsStruct>();
}

void BindRecords(lua_State* L) {
    // The base class carries everything the records share. Fields are not bound one by one; the
    // two fallbacks set below look them up by name in the record's own info, so a new field needs
    // no change here.
    ClassBuilder<tamsel::TarsStruct> record(L, "Records.Record");
    record
        .Method("GetTypeName",
                [](tamsel::TarsStruct& r) { return std::string(r.Info() ? r.Info()->name : "TarsStruct"); })
        .Method("ToString", [](tamsel::TarsStruct& r) { return tamsel::tars::DisplayText(r); });
    Script::ClassOf<tamsel::TarsStruct>().indexFallback = RecordIndex;
    Script::ClassOf<tamsel::TarsStruct>().newIndexFallback = RecordNewIndex;
    BindRecord<tamsel::UserBase>(L);
    BindRecord<tamsel::LiveRoom>(L);
    BindRecord<tamsel::PellixAvatar>(L);
    BindRecord<tamsel::Song>(L);
    BindRecord<tamsel::GoodsSku>(L);

    Script::PushNamespace(L, "Records");
    // The array is static and its lambdas capture nothing, so they convert to plain C functions.
    // The null entry at the end is what stops luaL_setfuncs.
    static const luaL_Reg kFunctions[] = {
        {"New",
         [](lua_State* S) -> int {
             Script::PushShared(S, NewRecord(S, Lua<std::string>::Get(S, 1)));
             return 1;
         }},
        {"Exists",
         [](lua_State* S) -> int {
             lua_pushboolean(S, tamsel::protocol::FindRecord(Lua<std::string>::Get(S, 1)) != nullptr);
             return 1;
         }},
        {"FromJson",
         [](lua_State* S) -> int {
             auto record = NewRecord(S, Lua<std::string>::Get(S, 1));
             const std::string text = Lua<std::string>::Get(S, 2);
             return Guarded(S, [&] {
                 // The record is pushed after the text has been read in full, so a failure partway
                 // never hands the script a half-filled record. Decode below keeps the same order.
                 tamsel::tars::FromJson(text, *record);
                 Script::PushShared(S, record);
                 return 1;
             });
         }},
        {"ToJson",
         [](lua_State* S) -> int {
             Lua<std::string>::Push(S, tamsel::tars::ToJson(*RecordAt(S, 1)));
             return 1;
         }},
        {"Display",
         [](lua_State* S) -> int {
             Lua<std::string>::Push(S, tamsel::tars::DisplayText(*RecordAt(S, 1)));
             return 1;
         }},
        {"Encode",
         [](lua_State* S) -> int {
             // Gives the script the record's bytes. To read them back, a script passes Decode the
             // record's name first and the bytes second, since Decode makes the record by that
             // name before it reads anything.
             Lua<std::vector<uint8_t>>::Push(S, tamsel::tars::EncodeBare(*RecordAt(S, 1)));
             return 1;
         }},
        {"Decode",
         [](lua_State* S) -> int {
             auto record = NewRecord(S, Lua<std::string>::Get(S, 1));
             const auto bytes = Lua<std::vector<uint8_t>>::Get(S, 2);
             return Guarded(S, [&] {
                 tamsel::tars::DecodeBare(bytes, *record);
                 Script::PushShared(S, record);
                 return 1;
             });
         }},
        {nullptr, nullptr}};
    luaL_setfuncs(L, kFunctions, 0);
    lua_pop(L, 1);
}

}  // namespace

namespace Bindings {

// Puts ToJson and ToObject on the JsonMapper table. Both work on ordinary Lua values, unlike the
// Records functions of the same kind, which take typed records.
void RegisterJsonMapper(lua_State* L) {
    Script::PushNamespace(L, "JsonMapper");
    lua_pushcfunction(L, [](lua_State* S) -> int {
        Lua<std::string>::Push(S, LuaToJsonText(S, 1));
        return 1;
    });
    lua_setfield(L, -2, "ToJson");
    // ToObject(text [, class]): the JSON object as a table; with a script class, an instance of it.
    lua_pushcfunction(L, [](lua_State* S) -> int {
        const std::string text = Lua<std::string>::Get(S, 1);
        // Parsing without exceptions keeps C++ exceptions out of this function; the discarded
        // value is turned into a Lua error on the next line.
        const auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded()) return luaL_error(S, "JsonMapper.ToObject: not JSON");
        PushJson(S, json);
        // The class is applied when both it and the result are tables. For the text 5 the result
        // is a number, which can't take a metatable this way, and it is returned as it is.
        if (lua_istable(S, 2) && lua_istable(S, -1)) {
            lua_getglobal(S, "setmetatable");
            // Moves the function below the object, and the next line adds the class on top, giving
            // setmetatable, object, class as lua_call expects. The call leaves the object as its
            // one result.
            lua_insert(S, -2);
            lua_pushvalue(S, 2);
            lua_call(S, 2, 1);
        }
        return 1;
    });
    lua_setfield(L, -2, "ToObject");
    lua_pop(L, 1);
}

// Binds the step's classes and function tables into one state. Each PushNamespace leaves a table
// on the stack, so it has to be followed by a pop once its functions are set.
void RegisterHostApi(lua_State* L) {
    ClassBuilder<ILRuntimeMgr>(L, "Tamsel.ILRuntimeMgr")
        .Base<Engine::Component>()
        .StaticGetter("Instance", [] { return ILRuntimeMgr::Instance(); })
        .Raw("DoCoroutine", DoCoroutine)
        .Method("DestroyCoroutine",
                [](ILRuntimeMgr& host, std::shared_ptr<Engine::RoutineHandle> handle) {
                    // A null handle is ignored, so a script may cancel a routine it never started.
                    if (handle) host.DestroyCoroutine(*handle);
                })
        .Field("IsHotScriptResourceInit", &ILRuntimeMgr::IsHotScriptResourceInit)
        .Getter("IsLoad", [](ILRuntimeMgr& host) { return host.IsLoad(); })
        .Raw("GetComponent", HostGetComponent);

    // A plain table of functions, called with a dot. There is no object at index 1, which is why
    // the functions above read the event id from there.
    Script::PushNamespace(L, "Tamsel.EventCenter");
    // Normal and pre listeners share one implementation, and the flag picks the dispatcher. A
    // listener added with AddPreListener must be removed with RemovePreListener.
    static const luaL_Reg kEvents[] = {{"AddListener", [](lua_State* S) { return AddListener(S, false); }},
                                       {"AddPreListener", [](lua_State* S) { return AddListener(S, true); }},
                                       {"RemoveListener", [](lua_State* S) { return RemoveListener(S, false); }},
                                       {"RemovePreListener", [](lua_State* S) { return RemoveListener(S, true); }},
                                       {"Broadcast", Broadcast},
                                       {nullptr, nullptr}};
    luaL_setfuncs(L, kEvents, 0);
    lua_pop(L, 1);

    using Timer = Common::TimerV2;
    // Create is bound raw because its arguments are optional and the new timer goes into the
    // state's holds. State crosses as an int.
    ClassBuilder<Timer>(L, "Tamsel.TimerV2")
        .StaticRaw("Create", CreateTimer)
        .Method("Start", [](Timer& t) { return t.Start(); })
        .Method("Stop", [](Timer& t) { return t.Stop(); })
        .Method("Reset", [](Timer& t) { return t.Reset(); })
        .Getter("State", [](Timer& t) { return static_cast<int>(t.State()); });

    // Each entry pairs a one-text and a tagged function; for Info, Warn and Error the overload is
    // chosen by the template parameter's type.
    Script::PushNamespace(L, "Tamsel.UnityLogHelper");
    static const luaL_Reg kLog[] = {{"Info", Log<&UnityLogHelper::Info, &UnityLogHelper::Info>},
                                    {"Warn", Log<&UnityLogHelper::Warn, &UnityLogHelper::Warn>},
                                    {"Error", Log<&UnityLogHelper::Error, &UnityLogHelper::Error>},
                                    {"Debug", Log<&DebugOne, &UnityLogHelper::Debug>},
                                    {nullptr, nullptr}};
    luaL_setfuncs(L, kLog, 0);
    lua_pop(L, 1);

    // The bytes getter builds a new vector on each read, so scripts should keep the result and not
    // read it in a loop.
    ClassBuilder<Catalog::TextAsset>(L, "Engine.TextAsset")
        .Getter("name", [](Catalog::TextAsset& t) { return t.name(); })
        .Getter("text", [](Catalog::TextAsset& t) { return t.text(); })
        .Getter("bytes",
                [](Catalog::TextAsset& t) { return std::vector<uint8_t>(t.bytes().begin(), t.bytes().end()); });
    ClassBuilder<Catalog::Texture2D>(L, "Engine.Texture2D")
        .Base<Engine::Texture>()
        .StaticGetter("whiteTexture", [] { return Catalog::Texture2D::whiteTexture(); })
        .Getter("name", [](Catalog::Texture2D& t) { return t.name(); })
        .Getter("width", [](Catalog::Texture2D& t) { return t.width(); })
        .Getter("height", [](Catalog::Texture2D& t) { return t.height(); });
    ClassBuilder<Catalog::Sprite>(L, "Engine.Sprite")
        .Getter("name", [](Catalog::Sprite& s) { return s.name(); })
        .Getter("texture", [](Catalog::Sprite& s) { return s.texture(); });
    ClassBuilder<UI::SpriteAtlas>(L, "Engine.SpriteAtlas")
        .Getter("name", [](UI::SpriteAtlas& a) { return a.name(); })
        .Getter("spriteCount", [](UI::SpriteAtlas& a) { return a.spriteCount(); })
        .Method("HasSprite", [](UI::SpriteAtlas& a, std::string name) { return a.GetSprite(name) != nullptr; });
    ClassBuilder<Engine::Scene>(L, "Engine.Scene")
        .Getter("name", [](Engine::Scene& s) { return s.name(); })
        .Getter("isLoaded", [](Engine::Scene& s) { return s.isLoaded(); })
        .Method("GetRootGameObjects", [](Engine::Scene& s) { return s.GetRootGameObjects(); });
    ClassBuilder<Catalog::SceneInstance>(L, "Engine.SceneInstance").Getter("Scene", [](Catalog::SceneInstance& s) {
        return s.Scene;
    });
    // What a predicate over a pointer trigger's entries sees.
    ClassBuilder<UI::PointerTrigger::Entry>(L, "Engine.EventTrigger.Entry")
        .Getter("eventID", [](UI::PointerTrigger::Entry& e) { return static_cast<int>(e.kind); });
    // The first three are the types LoadAssetAsync can load; the GameObject handle is the one
    // LoadInstanceObjAsync answers below.
    BindHandle<Catalog::TextAsset>(L, "TextAsset");
    BindHandle<Catalog::Sprite>(L, "Sprite");
    BindHandle<Catalog::Texture2D>(L, "Texture2D");
    BindHandle<Engine::GameObject>(L, "GameObject");
    ClassBuilder<Common::ResManager>(L, "Tamsel.ResManager")
        .StaticRaw("LoadAssetAsync", LoadAssetAsync)
        .StaticRaw("LoadInstanceObjAsync",
                   [](lua_State* S) -> int {
                       // The address is at index 1 here, one place earlier than in LoadAssetAsync,
                       // since the result is a GameObject and no type name is passed.
                       const std::string address = Lua<std::string>::Get(S, 1);
                       auto success = Lua<std::function<void(std::shared_ptr<Engine::GameObject>)>>::Get(S, 2);
                       auto fail = Lua<std::function<void()>>::Get(S, 3);
                       Script::PushShared(S,
                                          Common::ResManager::Instance().LoadInstanceObjAsync(address, success, fail));
                       return 1;
                   })
        .Static("IsAssetExist", [](std::string key) { return Common::ResManager::Instance().IsAssetExist(key); });

    BindRecords(L);
}

}  // namespace Bindings
}  // namespace Tamsel
