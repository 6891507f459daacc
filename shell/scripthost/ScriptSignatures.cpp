// Steps 4 and 5 of the registrations: the callback signatures that script functions may take
// when they are handed to module code, and the conversions to the module's callback types.
// A signature over a type the module does not have yet (colours, textures other than 2-D
// ones, audio clips, video, touches, tweens, the host bridge's records) is
// registered by the part that brings the type.
#include <map>
#include <tuple>

#include "core/events/EventCenter.h"
#include "net/HttpError.h"
#include "net/HttpTars.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "platform/tars/TarsStruct.h"
#include "platform/ui/PointerData.h"
#include "protocol/avatar/SavedAvatars.h"
#include "protocol/commerce/Goods.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/rooms/SongsAndChat.h"
#include "protocol/shared/User.h"
#include "shell/scripthost/ScriptComponent.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel {
namespace {

using Script::ScriptObject;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;
using RecordPtr = std::shared_ptr<tamsel::TarsStruct>;
using UserBasePtr = std::shared_ptr<tamsel::UserBase>;
using PellixAvatarPtr = std::shared_ptr<tamsel::PellixAvatar>;
using ComponentPtr = std::shared_ptr<ScriptComponent>;
using Bytes = std::vector<uint8_t>;

std::map<std::string, EventSignature, std::less<>>& EventSignatures() {
    static std::map<std::string, EventSignature, std::less<>> signatures;
    return signatures;
}

template <class... A, size_t... I>
void BroadcastWith([[maybe_unused]] lua_State* L, int eventId, [[maybe_unused]] int first, std::index_sequence<I...>) {
    std::tuple<A...> args{Script::Lua<A>::Get(L, first + static_cast<int>(I))...};
    std::apply([eventId](const A&... a) { Common::EventCenter::Broadcast(eventId, a...); }, args);
}

// An action signature, which also serves event listeners when it takes at most three values.
template <class... A>
void Action() {
    const Script::Signature& signature = Script::SignatureOf<void(A...)>();
    if constexpr (sizeof...(A) <= Common::EventDispatcher::kMaxParameters) {
        const std::string name = signature.name;
        EventSignatures()[name] =
            EventSignature{[name](const Script::ScriptRef& fn) {
                               // Its target is the script function, so the same function is one listener.
                               return Common::EventListener(Common::Delegate<A...>(
                                   [fn, name](A... a) { Script::CallScript<void>(fn, name, a...); }, fn.identity(),
                                   "script listener"));
                           },
                           [](lua_State* L, int eventId, int first) {
                               BroadcastWith<A...>(L, eventId, first, std::index_sequence_for<A...>{});
                           }};
    }
}

template <class R, class... A>
void Func() {
    Script::SignatureOf<R(A...)>();
}

}  // namespace

const EventSignature* FindEventSignature(std::string_view name) {
    auto& signatures = EventSignatures();
    auto it = signatures.find(name);
    return it == signatures.end() ? nullptr : &it->second;
}

void ScriptRegistrations::RegisterSignatures() {
    static const bool once = [] {
        Action<>();
        // Actions with one argument.
        Action<bool>();
        Action<GameObjectPtr>();
        Action<std::string>();
        Action<std::shared_ptr<Catalog::Texture2D>>();
        Action<int32_t>();
        Action<float>();
        Action<std::vector<ScriptObject>>();
        Action<RecordPtr>();
        Action<ScriptObject>();
        Action<std::shared_ptr<tamsel::LiveRoom>>();
        Action<int64_t>();
        Action<std::shared_ptr<Catalog::TextAsset>>();
        Action<glm::vec2>();
        Action<std::shared_ptr<UI::PointerData>>();
        Action<std::shared_ptr<HttpError>>();
        Action<std::shared_ptr<HttpTars>>();
        Action<UserBasePtr>();
        Action<std::shared_ptr<Catalog::Sprite>>();
        // Actions with two arguments.
        Action<int32_t, float>();
        Action<int64_t, bool>();
        Action<std::string, float>();
        Action<std::string, int32_t>();
        Action<bool, int32_t>();
        Action<bool, int64_t>();
        Action<int32_t, int32_t>();
        Action<bool, bool>();
        Action<int32_t, std::string>();
        Action<int32_t, GameObjectPtr>();
        Action<int32_t, bool>();
        Action<bool, Bytes>();
        Action<glm::vec2, glm::vec2>();
        Action<bool, float>();
        Action<bool, ScriptObject>();
        Action<int32_t, int64_t>();
        Action<int32_t, std::shared_ptr<HttpTars>>();
        Action<UserBasePtr, PellixAvatarPtr>();
        // Actions with three arguments.
        Action<int64_t, int32_t, bool>();
        Action<int32_t, int32_t, bool>();
        // Functions.
        Func<bool>();
        Func<float>();
        Func<bool, ScriptObject>();
        Func<bool, ComponentPtr>();
        Func<bool, std::shared_ptr<tamsel::Song>>();
        Func<int32_t, ScriptObject, ScriptObject>();
        Func<bool, UserBasePtr>();
        Func<bool, std::shared_ptr<tamsel::GoodsSku>>();
        Func<int32_t, PellixAvatarPtr, PellixAvatarPtr>();
        return true;
    }();
    (void)once;
}

void ScriptRegistrations::RegisterConversions() {
    using Script::RegisterConversion;
    RegisterConversion<Common::Delegate<float>, void(float)>("engine event callback with a float");
    RegisterConversion<Common::Delegate<>, void()>("engine event callback without arguments");
    RegisterConversion<Common::Delegate<int32_t>, void(int32_t)>("engine event callback with an int");
    RegisterConversion<Common::Delegate<bool>, void(bool)>("engine event callback with a bool");
    RegisterConversion<Common::Delegate<std::string>, void(std::string)>("engine event callback with a string");
    RegisterConversion<std::function<bool(ScriptObject)>, bool(ScriptObject)>("predicate over script objects");
    RegisterConversion<std::function<bool(ComponentPtr)>, bool(ComponentPtr)>("predicate over script components");
    RegisterConversion<std::function<bool(std::shared_ptr<tamsel::Song>)>, bool(std::shared_ptr<tamsel::Song>)>(
        "predicate over Song");
    RegisterConversion<std::function<int32_t(ScriptObject, ScriptObject)>, int32_t(ScriptObject, ScriptObject)>(
        "comparison of two script objects");
    RegisterConversion<Common::Delegate<glm::vec2>, void(glm::vec2)>("engine event callback with a 2-D vector");
    RegisterConversion<Common::Delegate<std::shared_ptr<UI::PointerData>>, void(std::shared_ptr<UI::PointerData>)>(
        "engine event callback with pointer event data");
    RegisterConversion<Common::Delegate<UserBasePtr>, void(UserBasePtr)>("engine event callback with a UserBase");
    RegisterConversion<Common::Delegate<std::shared_ptr<Catalog::Sprite>>, void(std::shared_ptr<Catalog::Sprite>)>(
        "engine event callback with a sprite");
    RegisterConversion<Common::Delegate<glm::vec2, glm::vec2>, void(glm::vec2, glm::vec2)>(
        "engine event callback with two 2-D vectors");
    RegisterConversion<std::function<bool(UserBasePtr)>, bool(UserBasePtr)>("predicate over UserBase");
    RegisterConversion<std::function<bool(std::shared_ptr<tamsel::GoodsSku>)>, bool(std::shared_ptr<tamsel::GoodsSku>)>(
        "predicate over GoodsSku");
    RegisterConversion<std::function<int32_t(PellixAvatarPtr, PellixAvatarPtr)>,
                       int32_t(PellixAvatarPtr, PellixAvatarPtr)>("comparison of two PellixAvatar");
    RegisterConversion<std::function<void(bool)>, void(bool)>("audio configuration change handler");
}

}  // namespace Tamsel
