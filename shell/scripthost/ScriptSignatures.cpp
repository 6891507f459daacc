// Steps 4 and 5 of the registrations: the callback signatures that script functions may take
// when they are handed to module code, and the conversions to the module's callback types.
// A signature over a type the module does not have yet (colours, textures other than 2-D
// ones, audio clips, video, touches, seats) is registered by the part that brings the type;
// the host bridge's records register theirs with their bindings (shell/scriptapi).
#include <map>
#include <tuple>

#include "core/events/EventCenter.h"
#include "net/HttpError.h"
#include "net/HttpRequest.h"
#include "net/HttpTars.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "platform/tars/TarsStruct.h"
#include "platform/ui/PointerData.h"
#include "platform/ui/PointerTrigger.h"
#include "platform/ui/SpriteSets.h"
#include "platform/ui/Tween.h"
#include "protocol/avatar/SavedAvatars.h"
#include "protocol/commerce/Goods.h"
#include "protocol/rooms/LiveRooms.h"
#include "protocol/rooms/SongsAndChat.h"
#include "protocol/shared/User.h"
#include "shell/scripthost/ContentValues.h"
#include "shell/scripthost/ScriptComponent.h"
#include "shell/scripthost/ScriptRegistrations.h"
#include "shell/scripthost/ScriptRoutine.h"
#include "shell/scripthost/ScriptSignatures.h"

namespace Tamsel {
namespace {

using Script::ScriptObject;
using GameObjectPtr = std::shared_ptr<Engine::GameObject>;
using RecordPtr = std::shared_ptr<tamsel::TarsStruct>;
using UserBasePtr = std::shared_ptr<tamsel::UserBase>;
using PellixAvatarPtr = std::shared_ptr<tamsel::PellixAvatar>;
using ComponentPtr = std::shared_ptr<ScriptComponent>;
using Bytes = std::vector<uint8_t>;
using HttpRequestPtr = std::shared_ptr<HttpRequest>;
using TriggerEntryPtr = std::shared_ptr<UI::PointerTrigger::Entry>;

// The map is created on first use, so a signature can be added during static initialisation
// without depending on the order of source files. The transparent std::less<> lets
// FindEventSignature search with a string_view and build no temporary string.
std::map<std::string, EventSignature, std::less<>>& EventSignatures() {
    static std::map<std::string, EventSignature, std::less<>> signatures;
    return signatures;
}

// Shorthand for the lists in RegisterSignatures. The types are the script function's parameters,
// in order, and there is no result.
template <class... A>
void Action() {
    RegisterActionSignature<A...>();
}
// Here the result type comes first and the parameters follow: Func<int32_t, ScriptObject,
// ScriptObject> takes two objects and returns an integer.
template <class R, class... A>
void Func() {
    RegisterFuncSignature<R, A...>();
}

}  // namespace

void AddEventSignature(const std::string& name, EventSignature signature) {
    // Assignment through operator[] inserts a new name or overwrites an old one, so the last
    // registration of a name wins.
    EventSignatures()[name] = std::move(signature);
}

// Returns null for an unknown name. The pointer stays valid while other names are added, since map
// nodes do not move; adding the same name again changes the object it points to.
const EventSignature* FindEventSignature(std::string_view name) {
    auto& signatures = EventSignatures();
    auto it = signatures.find(name);
    return it == signatures.end() ? nullptr : &it->second;
}

// RegisterAll calls this for every new state, but the work sits in the initialiser of a local
// static and so runs once per process. C++ makes concurrent first callers wait until it has
// finished. If the initialiser throws, the static stays uninitialised and the next call starts the
// list again.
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
        // A pointer to the common TarsStruct base. Pointers to particular classes, such as
        // UserBasePtr below, are different C++ types and have their own entries.
        Action<RecordPtr>();
        Action<ScriptObject>();
        Action<std::shared_ptr<tamsel::LiveRoom>>();
        // Separate from the int32_t entry above, because a template is instantiated for the exact
        // type and the two widths are not interchangeable.
        Action<int64_t>();
        Action<std::shared_ptr<Catalog::TextAsset>>();
        Action<glm::vec2>();
        Action<std::shared_ptr<UI::PointerData>>();
        Action<std::shared_ptr<HttpError>>();
        Action<std::shared_ptr<HttpTars>>();
        Action<UserBasePtr>();
        Action<std::shared_ptr<Catalog::Sprite>>();
        Action<std::shared_ptr<UI::SpriteAtlas>>();
        Action<HttpRequestPtr>();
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
        // Argument order is part of the signature: this one takes the number first, while the
        // bool, int32_t entry above takes the flag first.
        Action<int32_t, bool>();
        Action<bool, Bytes>();
        Action<glm::vec2, glm::vec2>();
        Action<bool, float>();
        Action<bool, ScriptObject>();
        Action<int32_t, int64_t>();
        Action<int32_t, std::shared_ptr<HttpTars>>();
        Action<UserBasePtr, PellixAvatarPtr>();
        Action<bool, Catalog::SceneInstance>();
        Action<HttpRequestPtr, Bytes>();
        // Actions with three arguments.
        Action<int64_t, int32_t, bool>();
        Action<int32_t, int32_t, bool>();
        // Functions.
        Func<Engine::Routine>();
        // A lone type is the result, so this function takes no arguments and returns a bool,
        // whereas Action<bool> takes one and returns nothing.
        Func<bool>();
        Func<float>();
        Func<bool, ScriptObject>();
        // Takes the native component, where the entry above takes a bare script object; the two
        // predicate conversions in RegisterConversions use one each.
        Func<bool, ComponentPtr>();
        Func<bool, std::shared_ptr<tamsel::Song>>();
        Func<int32_t, ScriptObject, ScriptObject>();
        Func<bool, UserBasePtr>();
        Func<bool, std::shared_ptr<tamsel::GoodsSku>>();
        Func<int32_t, PellixAvatarPtr, PellixAvatarPtr>();
        Func<bool, TriggerEntryPtr>();
        // The value only gives the static something to hold; the cast to void below keeps the
        // compiler from warning that it is unused.
        return true;
    }();
    (void)once;
}

// Each call names the module's callback type, then the plain signature a script function is called
// with, then a description. The signatures used here are all in the list of RegisterSignatures
// too, which RegisterAll runs first; a new conversion over a new signature needs an entry in both
// places.
void ScriptRegistrations::RegisterConversions() {
    using Script::RegisterConversion;
    RegisterConversion<Common::Delegate<float>, void(float)>("engine event callback with a float");
    RegisterConversion<Common::Delegate<>, void()>("engine event callback without arguments");
    RegisterConversion<Common::Delegate<int32_t>, void(int32_t)>("engine event callback with an int");
    RegisterConversion<Common::Delegate<bool>, void(bool)>("engine event callback with a bool");
    RegisterConversion<Common::Delegate<std::string>, void(std::string)>("engine event callback with a string");
    // The getter takes nothing and returns the float, while the setter below takes the float and
    // returns nothing, so they rest on different signatures: Func<float> and Action<float>.
    RegisterConversion<UI::Tween::Getter, float()>("tweening library getter of a float");
    RegisterConversion<UI::Tween::Setter, void(float)>("tweening library setter of a float");
    // From here std::function targets appear beside the Common::Delegate ones; the signature is
    // spelled out again as the second argument.
    RegisterConversion<std::function<bool(ScriptObject)>, bool(ScriptObject)>("predicate over script objects");
    RegisterConversion<std::function<bool(ComponentPtr)>, bool(ComponentPtr)>("predicate over script components");
    // 10 and 11 (seats, audio volumes) come with the types' own bindings.
    RegisterConversion<std::function<void()>, void()>("callback without arguments (tweens, loads)");
    RegisterConversion<std::function<bool(std::shared_ptr<tamsel::Song>)>, bool(std::shared_ptr<tamsel::Song>)>(
        "predicate over Song");
    // Returns an int32_t rather than a bool, so it matches the Func entry with two ScriptObject
    // parameters and not the predicates.
    RegisterConversion<std::function<int32_t(ScriptObject, ScriptObject)>, int32_t(ScriptObject, ScriptObject)>(
        "comparison of two script objects");
    RegisterConversion<Common::Delegate<glm::vec2>, void(glm::vec2)>("engine event callback with a 2-D vector");
    RegisterConversion<Common::Delegate<std::shared_ptr<UI::PointerData>>, void(std::shared_ptr<UI::PointerData>)>(
        "engine event callback with pointer event data");
    RegisterConversion<Common::Delegate<UserBasePtr>, void(UserBasePtr)>("engine event callback with a UserBase");
    RegisterConversion<std::function<bool(TriggerEntryPtr)>, bool(TriggerEntryPtr)>(
        "predicate over event-trigger entries");
    RegisterConversion<Common::Delegate<std::shared_ptr<Catalog::Sprite>>, void(std::shared_ptr<Catalog::Sprite>)>(
        "engine event callback with a sprite");
    // Both vectors arrive in one call, so this needs the two-argument Action entry; the
    // single-vector conversion above does not cover it.
    RegisterConversion<Common::Delegate<glm::vec2, glm::vec2>, void(glm::vec2, glm::vec2)>(
        "engine event callback with two 2-D vectors");
    RegisterConversion<std::function<bool(UserBasePtr)>, bool(UserBasePtr)>("predicate over UserBase");
    RegisterConversion<std::function<bool(std::shared_ptr<tamsel::GoodsSku>)>, bool(std::shared_ptr<tamsel::GoodsSku>)>(
        "predicate over GoodsSku");
    RegisterConversion<std::function<int32_t(PellixAvatarPtr, PellixAvatarPtr)>,
                       int32_t(PellixAvatarPtr, PellixAvatarPtr)>("comparison of two PellixAvatar");
    // Uses the same void(bool) signature as the Common::Delegate<bool> conversion above but names
    // std::function as its target, so a single Action<bool> entry serves both.
    RegisterConversion<std::function<void(bool)>, void(bool)>("audio configuration change handler");
}

}  // namespace Tamsel
