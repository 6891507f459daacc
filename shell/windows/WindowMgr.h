// Keeps one window per window class, registered under the class's full name, and opens,
// finds, refreshes and closes them by class. Windows live under the canvas "UIRoot/Canvas".
//
//   WindowMgr::Open<Window_CommonLoading>(std::string(""));
//   WindowMgr::Find<Window_CommonLoading>()->SetProcess(0.5f, "", true);
//   WindowMgr::Close<Window_CommonLoading>(false);
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/singleton/Singleton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"
#include "shell/windows/WindowParams.h"
#include "shell/windows/Window_Base.h"

namespace Tamsel {

class WindowMgr : public Common::Singleton<WindowMgr> {
public:
    static constexpr const char* kUIRootPath = "UIRoot/Canvas";

    // Opens the window of class T, making and registering it on first use.
    template <class T>
    static void OpenWith(const WindowParams& parameters) {
        auto& windows = Instance().windowDic;
        const std::string key = Key<T>();
        auto it = windows.find(key);
        if (it == windows.end()) it = windows.emplace(key, Window_Base::Create<T>()).first;
        // The window may close or reopen windows from its hooks: hold it through the call.
        std::shared_ptr<Window_Base> window = it->second;
        window->Open(parameters);
    }
    // Open<T>(a, b, ...) with the parameters by position; a WindowParams alone is taken as
    // the whole list.
    template <class T, class... A>
    static void Open(A&&... parameters) {
        if constexpr (sizeof...(A) == 1 && (std::is_same_v<std::decay_t<A>, WindowParams> && ...)) {
            OpenWith<T>(parameters...);
        } else {
            OpenWith<T>(MakeWindowParams(std::forward<A>(parameters)...));
        }
    }

    // Closes the window of class T, or with `destroy` destroys it and drops it from the
    // registry; an unregistered class does nothing.
    template <class T>
    static void Close(bool destroy) {
        auto& windows = Instance().windowDic;
        auto it = windows.find(Key<T>());
        if (it == windows.end()) return;
        std::shared_ptr<Window_Base> window = it->second;
        if (destroy) {
            window->Destroy();
            windows.erase(Key<T>());
        } else {
            window->Close();
        }
    }

    template <class T>
    static void Refresh() {
        if (auto window = Find<T>()) window->Refresh();
    }

    // The registered window of class T, or none.
    template <class T>
    static std::shared_ptr<T> Find() {
        auto& windows = Instance().windowDic;
        auto it = windows.find(Key<T>());
        return it == windows.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // The canvas that holds the windows: the active object at "UIRoot/Canvas", found once
    // and cached while it lives; none when there is no such object.
    static std::shared_ptr<Engine::GameObject> GetUIRoot();

    template <class T>
    static std::string Key() {
        return Engine::QualifiedTypeName(typeid(T));
    }

    // The windows by their class's full name.
    std::map<std::string, std::shared_ptr<Window_Base>> windowDic;
    static inline std::weak_ptr<Engine::GameObject> UIRoot;

private:
    friend class Common::Singleton<WindowMgr>;
    WindowMgr() = default;
};

}  // namespace Tamsel
