#include "shell/windows/Window_Base.h"

#include <algorithm>

#include "core/content/ResManager.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Engine.h"
#include "shell/windows/WindowMgr.h"
#include "shell/windows/WindowUiComponents.h"

namespace Tamsel {
namespace {

using Common::UnityLogHelper;

std::string WithName(const std::string& format, const std::string& name) {
    std::string out = format;
    out.replace(out.find("{0}"), 3, name);
    return out;
}

void NoCanvasError(const std::string& windowName) {
    UnityLogHelper::Error(std::string("WindowMgr: no ") + WindowMgr::kUIRootPath + " to hold " + windowName +
                          "; it stays closed");
}

}  // namespace

const std::vector<std::string> Window_Base::IsResourceWindowDefines = {"Window_CommonLoading", "Window_CommonAlert"};

std::string Window_Base::TemplateAddress(const std::string& simpleName) {
    const bool resource = std::find(IsResourceWindowDefines.begin(), IsResourceWindowDefines.end(), simpleName) !=
                          IsResourceWindowDefines.end();
    return WithName(resource ? kResourcePathFormat : kContentAddressFormat, simpleName);
}

void Window_Base::Construct(std::string simpleName) {
    windowName_ = std::move(simpleName);
    IsResourceWindow = std::find(IsResourceWindowDefines.begin(), IsResourceWindowDefines.end(), windowName_) !=
                       IsResourceWindowDefines.end();
    AssetPath = TemplateAddress(windowName_);
    OnInit();
}

bool Window_Base::IsAssetLoadingOrLoaded() const { return AssetLoader != nullptr || Engine::IsAlive(transform); }

std::shared_ptr<Engine::GameObject> Window_Base::FindNode(const std::string& path) const {
    if (!Engine::IsAlive(transform)) return nullptr;
    return transform->transform().Find(path);
}

void Window_Base::Open(const WindowParams& parameters) {
    // Without the canvas the window cannot be placed: it stays as it was, and a later Open
    // works once the canvas is there.
    if (!WindowMgr::GetUIRoot()) {
        NoCanvasError(windowName_);
        return;
    }
    IsDestroy = false;
    OnOpen(parameters);
    LoadAsset();
    Show();
}

void Window_Base::LoadAsset() {
    if (IsAssetLoadingOrLoaded()) return;
    if (IsResourceWindow) {
        LoadResourceTemplate();
    } else {
        LoadContentTemplate();
    }
}

void Window_Base::LoadResourceTemplate() {
    // Until object templates carry UI components, a packaged window's come from its side file.
    std::string error;
    auto instance = WindowUiComponents::InstantiatePackaged(AssetPath, error);
    if (!instance) {
        UnityLogHelper::Error("未找到对应的prefab:" + AssetPath + " in Resources文件夹！" +
                              (error.empty() ? "" : " " + error));
        return;
    }
    LoadAssetCallback(instance);
}

void Window_Base::LoadContentTemplate() {
    std::weak_ptr<Window_Base> self = shared_from_this();
    // The success callback is stored in the handle it needs to release: it holds it weakly.
    auto slot = std::make_shared<std::weak_ptr<Common::LoadHandle<Engine::GameObject>>>();
    AssetLoader = Common::ResManager::Instance().LoadInstanceObjAsync(
        AssetPath, [self, slot](std::shared_ptr<Engine::GameObject> instance) {
            auto window = self.lock();
            if (!window || window->IsDestroy) {
                if (auto handle = slot->lock()) Common::ResManager::Instance().Release(handle);
                return;
            }
            window->LoadAssetCallback(instance);
        });
    *slot = AssetLoader;
}

void Window_Base::DropInstance(const std::shared_ptr<Engine::GameObject>& instance) {
    if (IsResourceWindow) {
        Engine::Engine::Current().DestroyImmediate(instance);
    } else if (AssetLoader) {
        Common::ResManager::Instance().Release(AssetLoader);
        AssetLoader = nullptr;
    }
}

void Window_Base::LoadAssetCallback(const std::shared_ptr<Engine::GameObject>& instance) {
    if (!Engine::IsAlive(instance)) return;
    auto root = WindowMgr::GetUIRoot();
    if (!root) {
        // The canvas went away while the template loaded: the window is closed, not broken.
        NoCanvasError(windowName_);
        DropInstance(instance);
        IsLogicShowing = false;
        return;
    }
    IsAssetLoaded = true;
    hasCallOnAssetLoaded = false;
    instance->set_name(windowName_);
    transform = instance;
    instance->SetActive(false);
    instance->SetParent(root);
    if (IsLogicShowing) Show();
}

void Window_Base::Show() {
    if (IsDestroy) return;
    IsLogicShowing = true;
    // Not loaded yet: the load's completion shows the window.
    if (!IsAssetLoaded) return;
    if (!hasCallOnAssetLoaded) {
        hasCallOnAssetLoaded = true;
        OnAssetLoaded();
    }
    if (Engine::IsAlive(transform) && !transform->activeSelf()) {
        transform->SetActive(true);
        OnShow();
    }
    if (!IsDestroy && IsLogicShowing && IsAssetLoaded) OnRefresh();
}

void Window_Base::Refresh() {
    if (!IsDestroy && IsLogicShowing && IsAssetLoaded) OnRefresh();
}

void Window_Base::Close() {
    if (IsDestroy || !IsLogicShowing) return;
    IsLogicShowing = false;
    if (IsAssetLoaded && Engine::IsAlive(transform) && transform->activeSelf()) {
        transform->SetActive(false);
        OnClose();
    }
}

void Window_Base::Destroy() {
    if (IsDestroy) return;
    if (IsLogicShowing) Close();
    OnDestroy();
    IsDestroy = true;
    IsAssetLoaded = false;
    hasCallOnAssetLoaded = false;
    if (!IsResourceWindow) {
        // Releasing the load frees its instance (or, before it has arrived, the instance as
        // it arrives).
        if (AssetLoader) Common::ResManager::Instance().Release(AssetLoader);
        AssetLoader = nullptr;
    } else if (Engine::IsAlive(transform)) {
        Engine::Engine::Current().Destroy(transform);
    }
    // A destroyed instance counts as absent at once, so a reopen in this frame loads anew.
    transform = nullptr;
}

}  // namespace Tamsel
