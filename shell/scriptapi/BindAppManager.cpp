// The application manager and the build switches for the scripts.
//
//   local app = Tamsel.AppManager.Instance
//   app.OnUpdate = tick                 -- replaces the handlers with this one (nil: none)
//   app.OnUpdate:Add(tick) ; app.OnUpdate:Remove(tick) ; app.OnUpdate.Count
//   app:StartFix_PowerVRGPU(30)
//   Tamsel.AppSettings.OfflineDebug = true
//
// The handlers a state put into the six delegates are taken out again when its holds are
// dropped; the module's own handlers (the loading window's) stay.
#include <array>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>

#include "platform/script/Callbacks.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/startup/AppManager.h"
#include "shell/startup/AppSettings.h"

namespace Tamsel::ScriptApi {
namespace {

using Script::ClassBuilder;
using Script::Lua;

// Pointer to one delegate field of the manager. The argument list A is deduced from it, so the
// same templates serve delegates with and without arguments.
template <class... A>
using DelegateMember = Common::MulticastDelegate<A...> AppManager::*;

// The script functions each delegate got from this state, by their identity.
struct ScriptHandlers {
    // Indexed by Field, so the array size has to match the number of enumerators there.
    std::array<std::set<const void*>, 6> added;
};

// Rebuilds the delegate without the handlers whose identity is in ids, keeping the order of the
// rest. With handlers [window, tick] and ids {tick}, the field ends up as [window].
template <class... A>
void RemoveScriptHandlers(Common::MulticastDelegate<A...>& field, const std::set<const void*>& ids) {
    // A delegate this state never touched is left as it is, without a copy.
    if (ids.empty()) return;
    Common::MulticastDelegate<A...> kept;
    // The survivors go into a second delegate, so the list being walked is not changed during the
    // loop.
    for (const auto& handler : field.handlers()) {
        if (!ids.count(handler.target())) kept.Add(handler);
    }
    field = kept;
}

// The values 0 to 5 are positions in ScriptHandlers::added.
enum Field : size_t { kOnAppPause, kOnAppFocus, kOnAppQuit, kOnFixedUpdate, kOnUpdate, kOnLateUpdate };

// Cleanup that Track hands to PerState. Each delegate has to be paired with its own id set,
// otherwise script handlers would stay behind in the manager after their state has dropped its
// holds.
void Release(ScriptHandlers& handlers) {
    // Without a manager there are no delegates to clean, and Instance() is not called at all.
    if (!AppManager::Exist()) return;
    auto& app = *AppManager::Instance();
    RemoveScriptHandlers(app.OnAppPause, handlers.added[kOnAppPause]);
    RemoveScriptHandlers(app.OnAppFocus, handlers.added[kOnAppFocus]);
    RemoveScriptHandlers(app.OnAppQuit, handlers.added[kOnAppQuit]);
    RemoveScriptHandlers(app.OnFixedUpdate, handlers.added[kOnFixedUpdate]);
    RemoveScriptHandlers(app.OnUpdate, handlers.added[kOnUpdate]);
    RemoveScriptHandlers(app.OnLateUpdate, handlers.added[kOnLateUpdate]);
}

// Remembers a handler so that Release can find it later. A null identity is skipped, and a
// function added twice is stored once, which is enough because Release drops every handler with
// that identity. Remove and Clear do not take ids out again.
void Track(lua_State* L, size_t field, const void* identity) {
    if (identity) PerState<ScriptHandlers>(L, "AppManager.delegates", Release).added[field].insert(identity);
}

// One delegate of one AppManager, as the scripts reach it through the manager.
template <class... A>
struct DelegateView {
    // Weak, so a script that keeps a view in a variable does not keep the manager alive.
    std::weak_ptr<AppManager> owner;
    DelegateMember<A...> member;
    size_t field;

    // Looks the delegate up afresh on each use and throws once the manager is gone. The reference
    // points into the manager, so callers use it at once and do not store it.
    Common::MulticastDelegate<A...>& Get() const {
        auto app = owner.lock();
        if (!Engine::IsAlive(app)) throw std::runtime_error("the AppManager has been destroyed");
        return app.get()->*member;
    }
};

template <class... A>
void BindDelegateView(lua_State* L, const std::string& fullName) {
    using View = DelegateView<A...>;
    ClassBuilder<View>(L, fullName)
        .Raw("Add",
             [](lua_State* S) -> int {
                 auto view = Script::Detail::Self<View>(S);
                 auto handler = Lua<Common::Delegate<A...>>::Get(S, 2);
                 // A nil handler is ignored: nothing is added and nothing is raised.
                 if (!handler) return 0;
                 return Script::Guarded(S, [&] {
                     // Add comes before Track: if Get throws because the manager is destroyed, no
                     // id is recorded for a handler that was never added.
                     view->Get().Add(handler);
                     Track(S, view->field, handler.target());
                     return 0;
                 });
             })
        .Raw("Remove",
             [](lua_State* S) -> int {
                 auto view = Script::Detail::Self<View>(S);
                 auto handler = Lua<Common::Delegate<A...>>::Get(S, 2);
                 return Script::Guarded(S, [&] {
                     if (handler) view->Get().Remove(handler);
                     return 0;
                 });
             })
        .Method("Clear", [](View& v) { v.Get().Clear(); })
        .Getter("Count", [](View& v) { return static_cast<int>(v.Get().size()); })
        .Method("Invoke", [](View& v, A... a) { v.Get().Invoke(a...); });
}

// app.OnUpdate (a view of the delegate) and app.OnUpdate = fn (one handler; nil: none).
template <class... A>
void BindDelegate(const char* name, DelegateMember<A...> member, Field field) {
    // The accessors are written straight into the class's tables because they need the lua_State,
    // the getter to push a view and the setter to record the handler for this state.
    auto& info = Script::ClassOf<AppManager>();
    info.getters[name] = [member, field](lua_State* S) -> int {
        auto app = Script::Detail::Self<AppManager>(S);
        // Each read of the property pushes a new view object, but all views of one field reach the
        // same delegate.
        Script::PushShared(S, std::make_shared<DelegateView<A...>>(DelegateView<A...>{app, member, field}));
        return 1;
    };
    info.setters[name] = [member, field](lua_State* S) -> int {
        auto app = Script::Detail::Self<AppManager>(S);
        auto handler = Lua<Common::Delegate<A...>>::Get(S, 2);
        // The assignment discards the whole previous list, including handlers that C++ code or
        // another script state had added.
        app.get()->*member = Common::MulticastDelegate<A...>(handler);
        Track(S, field, handler.target());
        return 0;
    };
}

}  // namespace

void BindAppManager(lua_State* L, ScriptHolds&) {
    // DelegateView is a template, so each argument list needs a Lua class of its own: one for
    // delegates without arguments and one for those that take a bool.
    BindDelegateView<>(L, "Tamsel.AppManager.Delegate");
    BindDelegateView<bool>(L, "Tamsel.AppManager.BoolDelegate");
    ClassBuilder<AppManager>(L, "Tamsel.AppManager")
        .Base<Engine::Component>()
        .StaticGetter("Instance", [] { return AppManager::Instance(); })
        .StaticGetter("Exist", [] { return AppManager::Exist(); })
        .Method("StartFix_PowerVRGPU", &AppManager::StartFix_PowerVRGPU);
    // The name, the member and the Field value must belong together. A wrong Field would file the
    // ids under another delegate, and Release would then filter the wrong list.
    BindDelegate("OnAppPause", &AppManager::OnAppPause, kOnAppPause);
    BindDelegate("OnAppFocus", &AppManager::OnAppFocus, kOnAppFocus);
    BindDelegate("OnAppQuit", &AppManager::OnAppQuit, kOnAppQuit);
    BindDelegate("OnFixedUpdate", &AppManager::OnFixedUpdate, kOnFixedUpdate);
    BindDelegate("OnUpdate", &AppManager::OnUpdate, kOnUpdate);
    BindDelegate("OnLateUpdate", &AppManager::OnLateUpdate, kOnLateUpdate);

    // The scripts read all four switches and set UseILRuntime and OfflineDebug.
    ClassBuilder<AppSettings>(L, "Tamsel.AppSettings")
        .StaticGetter("UseILRuntime", [] { return AppSettings::UseILRuntime; })
        .StaticSetter("UseILRuntime", [](bool value) { AppSettings::UseILRuntime = value; })
        .StaticGetter("UseBundleDll", [] { return AppSettings::UseBundleDll; })
        .StaticGetter("UNITY_EDITOR", [] { return AppSettings::UNITY_EDITOR; })
        .StaticGetter("OfflineDebug", [] { return AppSettings::OfflineDebug; })
        .StaticSetter("OfflineDebug", [](bool value) { AppSettings::OfflineDebug = value; });
}

}  // namespace Tamsel::ScriptApi
