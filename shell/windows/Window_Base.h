// The shell's windows: plain objects, not components, each owning one instance of an object
// template under the UI canvas "UIRoot/Canvas". A window is opened with its parameters,
// loads its template (from the packaged resources for the windows of
// IsResourceWindowDefines, else from the content catalog), shows, refreshes, closes and is
// destroyed, calling its hook at each stage:
//
//   made     OnInit
//   Open     OnOpen; the template loads (at once, or on a later frame from the catalog)
//   loaded   OnAssetLoaded, once per instance
//   shown    OnShow on each activation, OnRefresh on each show and refresh
//   Close    OnClose when the instance was active
//   Destroy  OnDestroy; the instance goes; a later Open loads a new one
//
// The window is meant to be shown (IsLogicShowing) from Open to Close, loaded or not; it
// shows as soon as its template has arrived. WindowMgr keeps one window per class.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/content/LoadHandle.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/TypeName.h"
#include "shell/windows/WindowParams.h"

namespace Tamsel {

class Window_Base : public std::enable_shared_from_this<Window_Base> {
public:
    // The packaged-resources path and the content address of a window's template, with the
    // class's simple name in place of {0}.
    static constexpr const char* kResourcePathFormat = "CommonLoading/{0}";
    static constexpr const char* kContentAddressFormat = "Assets/UI/AudioRoom/Prefab/{0}.prefab";
    // The windows whose template lies in the packaged resources.
    static const std::vector<std::string> IsResourceWindowDefines;

    // Makes a window of class T: its template's place from the class's simple name, then
    // OnInit (which therefore runs as T's).
    template <class T>
    static std::shared_ptr<T> Create() {
        std::shared_ptr<T> window(new T());
        window->Construct(Engine::SimpleTypeName(typeid(T)));
        return window;
    }

    virtual ~Window_Base() = default;
    Window_Base(const Window_Base&) = delete;
    Window_Base& operator=(const Window_Base&) = delete;

    void Open(const WindowParams& parameters);
    void Show();
    void Refresh();
    void Close();
    void Destroy();

    // The class's simple name; the instance is named after it.
    const std::string& windowName() const { return windowName_; }
    bool IsShowing() const { return IsLogicShowing && IsAssetLoaded; }
    // A load handle exists, or an instance that the engine has not destroyed.
    bool IsAssetLoadingOrLoaded() const;

    bool IsDestroy = false;
    bool IsLogicShowing = false;
    std::string AssetPath;
    std::shared_ptr<Common::LoadHandle<Engine::GameObject>> AssetLoader;
    bool IsAssetLoaded = false;
    // The root of the template instance, or none.
    std::shared_ptr<Engine::GameObject> transform;
    bool hasCallOnAssetLoaded = false;
    bool IsResourceWindow = false;

    // The template address of a window class by its simple name.
    static std::string TemplateAddress(const std::string& simpleName);

protected:
    Window_Base() = default;

    virtual void OnInit() {}
    virtual void OnOpen(const WindowParams& parameters) {}
    virtual void OnAssetLoaded() {}
    virtual void OnShow() {}
    virtual void OnClose() {}
    virtual void OnDestroy() {}
    virtual void OnRefresh() {}

    void LoadAsset();
    void LoadAssetCallback(const std::shared_ptr<Engine::GameObject>& instance);

    // The scene object at a path of names below the instance's root ("Root/Title"), or none.
    std::shared_ptr<Engine::GameObject> FindNode(const std::string& path) const;

private:
    void Construct(std::string simpleName);
    void LoadResourceTemplate();
    void LoadContentTemplate();
    // Gives back an instance that cannot be placed, so the next Open loads anew.
    void DropInstance(const std::shared_ptr<Engine::GameObject>& instance);

    std::string windowName_;
};

}  // namespace Tamsel
