// The UI components the scripts put on, or find on, the objects of their screens, each with
// AddComponent and GetComponent:
//
//   object:AddComponent(Tamsel.AsyncSpriteLoader_Image).SpritePath = "Assets/UI/icon.png"
//   object:GetComponent(Tamsel.I18N_Text).key = "Common_Queren"
//   list.OnCenterItemChanged = function(old, new) ... end ; list:Align(2)
//   label:AddComponent(Tamsel.TowardCamera):SetCamera(Engine.Camera.main.transform)
//   tag:AddComponent(Tamsel.UIMountSceneGo):SetMountGo(role.transform)
//
// A scroll list's OnCenterItemChanged that a state set is cleared when the state's holds are
// dropped.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/script/ValueTypes.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/ui/AsyncSpriteLoader.h"
#include "shell/ui/AsyncSpriteLoader_Image.h"
#include "shell/ui/AsyncSpriteLoader_SpriteRenderer.h"
#include "shell/ui/AutoAlignScrollRect.h"
#include "shell/ui/I18N_Text.h"
#include "shell/ui/TowardCamera.h"
#include "shell/ui/UIMountSceneGo.h"

namespace Tamsel::ScriptApi {
namespace {

using Bindings::AsComponent;
using Script::ClassBuilder;

// The scroll lists whose OnCenterItemChanged this state set.
struct ScrollListCallbacks {
    // Held weakly, so this bookkeeping keeps no list alive; an entry whose list has gone fails to
    // lock and is skipped when the callbacks are released.
    std::vector<std::weak_ptr<AutoAlignScrollRect>> lists;
};

// Passed to PerState by the setter at the end of BindUiComponents, which has it run when the
// state's holds are dropped. A list can outlive that moment, and its callback would then still
// lead into the script state, so the callback is set to null here.
void Release(ScrollListCallbacks& held) {
    for (const auto& weak : held.lists) {
        if (auto list = weak.lock()) list->OnCenterItemChanged = nullptr;
    }
}

}  // namespace

// The holds parameter stays unnamed because the one binding here that has something to release,
// the scroll list's callback, reaches the holds through PerState and the state itself.
void BindUiComponents(lua_State* L, ScriptHolds&) {
    // SpritePath is bound once, on the base loader; the Image and SpriteRenderer loaders name it
    // as their base and add at most fields of their own.
    ClassBuilder<AsyncSpriteLoader> loader(L, "Tamsel.AsyncSpriteLoader");
    loader.Base<Engine::Component>()
        .Getter("SpritePath", [](AsyncSpriteLoader& l) { return l.SpritePath(); })
        .Setter("SpritePath", [](AsyncSpriteLoader& l, std::string path) { l.set_SpritePath(path); });
    AsComponent(loader);
    ClassBuilder<AsyncSpriteLoader_Image> image(L, "Tamsel.AsyncSpriteLoader_Image");
    image.Base<AsyncSpriteLoader>().Field("autoSetNativeSize", &AsyncSpriteLoader_Image::autoSetNativeSize);
    AsComponent(image);
    ClassBuilder<AsyncSpriteLoader_SpriteRenderer> renderer(L, "Tamsel.AsyncSpriteLoader_SpriteRenderer");
    renderer.Base<AsyncSpriteLoader>();
    AsComponent(renderer);

    ClassBuilder<I18N_Text> text(L, "Tamsel.I18N_Text");
    text.Base<Engine::Component>()
        .Getter("key", [](I18N_Text& t) { return t.key(); })
        .Setter("key", [](I18N_Text& t, std::string key) { t.set_key(key); });
    AsComponent(text);

    // WorldToScreenPoint goes to the static function of UIMountSceneGo, so a script that places
    // something by hand gets the same projection that class offers.
    ClassBuilder<Render::Camera> camera(L, "Engine.Camera");
    camera.Base<Engine::Component>()
        .StaticGetter("main", [] { return Render::Camera::main(); })
        .Field("fieldOfView", &Render::Camera::fieldOfView)
        .Field("nearClipPlane", &Render::Camera::nearClipPlane)
        .Field("farClipPlane", &Render::Camera::farClipPlane)
        .Field("depth", &Render::Camera::depth)
        .Method("WorldToScreenPoint",
                [](Render::Camera& c, glm::vec3 world) { return UIMountSceneGo::WorldToScreenPoint(c, world); });
    AsComponent(camera);

    ClassBuilder<TowardCamera> toward(L, "Tamsel.TowardCamera");
    toward.Base<Engine::Component>()
        .Method("SetCamera", &TowardCamera::SetCamera)
        .Method("InitPosition", &TowardCamera::InitPosition)
        .Getter("position", &TowardCamera::position);
    AsComponent(toward);
    ClassBuilder<UIMountSceneGo> mount(L, "Tamsel.UIMountSceneGo");
    mount.Base<Engine::Component>()
        .Method("SetMountGo", &UIMountSceneGo::SetMountGo)
        .Field("cam", &UIMountSceneGo::cam);
    AsComponent(mount);

    using List = AutoAlignScrollRect;
    // The builder gets just the getter of OnCenterItemChanged. Its setter is added to the class's
    // setters below, since it needs the lua_State to record which state set the callback.
    ClassBuilder<List> list(L, "Tamsel.AutoAlignScrollRect");
    list.Base<Engine::Component>()
        .Method("Align", &List::Align)
        .Method("Refresh", &List::Refresh)
        .Getter("contentCount", &List::contentCount)
        .Getter("curCenterItemIdx", &List::curCenterItemIdx)
        .Field("horizontalCenterPoint", &List::horizontalCenterPoint)
        .Getter("OnCenterItemChanged", &List::OnCenterItemChanged);
    AsComponent(list);
    // Runs with the list at stack index 1 and the new value at index 2.
    Script::ClassOf<List>().setters["OnCenterItemChanged"] = [](lua_State* S) -> int {
        auto self = Script::Detail::Self<List>(S);
        // The value is converted before the list or the bookkeeping is touched, so an error raised
        // by the conversion leaves both as they were.
        self->OnCenterItemChanged = Script::Lua<std::function<void(int, int)>>::Get(S, 2);
        // The first call in a state makes the record and adds Release to the holds; later calls
        // find the same record by this key.
        auto& held = PerState<ScrollListCallbacks>(S, "AutoAlignScrollRect.OnCenterItemChanged", Release).lists;
        // An expired entry locks to null and so never equals the live list. Setting the callback
        // three times on one list leaves one entry.
        const bool known = std::any_of(held.begin(), held.end(), [&](const auto& weak) { return weak.lock() == self; });
        if (!known) held.push_back(self);
        return 0;
    };
}

}  // namespace Tamsel::ScriptApi
