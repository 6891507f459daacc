// The scripts' CaptureScreenHelper, OverlayCameraCapture and AudioHelper, with the value and
// stream types they take (Engine.Rect, Engine.Material, System.IO.MemoryStream):
//
//   local shot = Tamsel.CaptureScreenHelper.CaptureScreen(Engine.Camera.main, Engine.Rect.New(0, 0, 64, 32))
//   local png = Tamsel.CaptureScreenHelper.EncodeTexture2Bytes(shot, true)
//   local mp3 = Tamsel.AudioHelper.AudioClipToMp3(clip, clip.length, 128, path)
//
// The overloaded members choose their form by their last argument.
#include "room/mediabind/MediaBindings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/io/MemoryStream.h"
#include "platform/mesh/Material.h"
#include "platform/mesh/Texture2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/script/Binding.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "room/media/AudioHelper.h"
#include "room/render/CaptureScreenHelper.h"
#include "room/render/OverlayCameraCapture.h"
#include "shell/scriptapi/ScriptApiSupport.h"
#include "shell/scripthost/BindingHelpers.h"
#include "shell/scripthost/ScriptRegistrations.h"

namespace Tamsel::MediaBind {
namespace {

using Script::ClassBuilder;
using Script::Lua;
using CameraPtr = std::shared_ptr<Render::Camera>;
using RectPtr = std::shared_ptr<Render::Rect>;
using ClipPtr = std::shared_ptr<Audio::AudioClip>;
using StreamPtr = std::shared_ptr<IO::MemoryStream>;
using RenderTexturePtr = std::shared_ptr<Render::RenderTexture>;

// Makes a missing rectangle a script error that names the argument's position and expected type.
// RaiseArgError must not return, since the null pointer would be dereferenced next. The result is
// a copy, so the capture works on its own values.
Render::Rect RectArgument(lua_State* L, int index) {
    const auto rect = Lua<RectPtr>::Get(L, index);
    if (!rect) Script::RaiseArgError(L, index, "Rect");
    return *rect;
}

// CaptureScreen(camera, antiAALevel) | (camera, rect) | (camera, rect, cullingMask).
int CaptureScreen(lua_State* L) {
    return Script::Guarded(L, [L] {
        // The camera goes on to CaptureScreenHelper without a check here, unlike the rectangle.
        const auto camera = Lua<CameraPtr>::Get(L, 1);
        // The count is tested first, because only one form has three arguments. lua_gettop counts
        // an explicit nil, so (camera, rect, nil) also comes here and has its nil read as the
        // mask.
        if (lua_gettop(L) >= 3) {
            const auto rect = RectArgument(L, 2);
            Lua<std::shared_ptr<Engine::Texture2D>>::Push(
                L, CaptureScreenHelper::CaptureScreen(camera, rect, Lua<int>::Get(L, 3)));
        } else if (lua_isnumber(L, 2)) {
            // lua_isnumber also accepts a string that converts to a number, so "4" picks this form
            // just as 4 does. It is the one form that returns a RenderTexture.
            Lua<RenderTexturePtr>::Push(L, CaptureScreenHelper::CaptureScreen(camera, Lua<int>::Get(L, 2)));
        } else {
            // Whatever is not a number must be a rectangle; a call with the camera alone lands
            // here too, as an absent argument is no number.
            Lua<std::shared_ptr<Engine::Texture2D>>::Push(
                L, CaptureScreenHelper::CaptureScreen(camera, RectArgument(L, 2)));
        }
        return 1;
    });
}

// AudioClipToMp3(clip, duration, sampleRata, path) -> bytes | (..., mp3Stream).
int AudioClipToMp3(lua_State* L) {
    return Script::Guarded(L, [L] {
        const auto clip = Lua<ClipPtr>::Get(L, 1);
        const float duration = Lua<float>::Get(L, 2);
        const int sampleRata = Lua<int>::Get(L, 3);
        // Looks at the exact type, because lua_isstring would accept numbers as well; a number
        // here is not taken as a path but goes on to the stream form.
        if (lua_type(L, 4) == LUA_TSTRING) {
            Lua<std::vector<uint8_t>>::Push(
                L, AudioHelper::AudioClipToMp3(clip, duration, sampleRata, Lua<std::string>::Get(L, 4)));
            return 1;
        }
        const auto stream = Lua<StreamPtr>::Get(L, 4);
        // Checked here so that the error names argument 4; AudioHelper would throw
        // std::invalid_argument without a position.
        if (!stream) Script::RaiseArgError(L, 4, "MemoryStream");
        AudioHelper::AudioClipToMp3(clip, duration, sampleRata, stream);
        // The MP3 is in the script's own stream, so there is no result to push.
        return 0;
    });
}

// The captures whose OnOverlayBlit a state set: the state's callbacks leave them when its holds go.
struct OverlayCallbacks {
    // Weak, so the list does not keep a capture alive; one that has gone fails its lock at
    // clean-up and is skipped. Repeated assignments add repeated entries, which just clear the
    // same capture again.
    std::vector<std::weak_ptr<OverlayCameraCapture>> captures;
};

// Runs when a script assigns OnOverlayBlit, with the new value at index 2. The Lua function ends
// up inside a C++ object that may outlive the state, so the capture is recorded for the state's
// clean-up to empty the callback.
int SetOnOverlayBlit(lua_State* L) {
    auto self = Script::Detail::Self<OverlayCameraCapture>(L);
    const auto fn = Lua<std::function<void(RenderTexturePtr)>>::Get(L, 2);
    // The wrapper adapts a by-value parameter to the member's const reference. An empty fn must
    // become nullptr: wrapped, it would make the member look set and throw std::bad_function_call
    // when invoked.
    self->OnOverlayBlit =
        fn ? std::function<void(const RenderTexturePtr&)>([fn](const RenderTexturePtr& rt) { fn(rt); }) : nullptr;
    auto& held =
        ScriptApi::PerState<OverlayCallbacks>(L, "OverlayCameraCapture.OnOverlayBlit", [](OverlayCallbacks& c) {
            for (const auto& weak : c.captures) {
                if (auto capture = weak.lock()) capture->OnOverlayBlit = nullptr;
            }
        });
    // Recorded after a nil assignment too; clearing an empty callback changes nothing.
    held.captures.push_back(self);
    return 0;
}

void BindValueTypes(lua_State* L) {
    // New returns a shared pointer because RectArgument reads its argument as one.
    ClassBuilder<Render::Rect>(L, "Engine.Rect")
        .Static("New",
                [](float x, float y, float width, float height) {
                    return std::make_shared<Render::Rect>(Render::Rect{x, y, width, height});
                })
        .Field("x", &Render::Rect::x)
        .Field("y", &Render::Rect::y)
        .Field("width", &Render::Rect::width)
        .Field("height", &Render::Rect::height);
    // No New is bound, so this gives scripts a material's shader name to read but no way to make a
    // material.
    ClassBuilder<Engine::Material>(L, "Engine.Material").Getter("shaderName", [](Engine::Material& m) {
        return m.shaderName();
    });
    // Seek takes a position from the start. AudioToWavStream leaves its stream at the end, so a
    // script calls Seek(0) before having it read.
    ClassBuilder<IO::MemoryStream>(L, "System.IO.MemoryStream")
        .Static("New", [] { return std::make_shared<IO::MemoryStream>(); })
        .Getter("Length", [](IO::MemoryStream& s) { return s.Length(); })
        .Getter("Position", [](IO::MemoryStream& s) { return s.Position(); })
        .Method("Seek", [](IO::MemoryStream& s, int64_t position) { s.Seek(position); })
        .Method("ToArray", &IO::MemoryStream::ToArray);
}

void BindMedia(lua_State* L, ScriptHolds&) {
    BindValueTypes(L);
    // CaptureScreen is bound raw because its overloads make a plain member address ambiguous; the
    // C function picks the form from the Lua stack. The members with a single form bind by
    // address.
    ClassBuilder<CaptureScreenHelper>(L, "Tamsel.CaptureScreenHelper")
        .StaticRaw("CaptureScreen", CaptureScreen)
        .Static("ResizeTex2d", &CaptureScreenHelper::ResizeTex2d)
        .Static("EncodeTexture2Bytes", &CaptureScreenHelper::EncodeTexture2Bytes)
        .Static("EncodeTexture2String", &CaptureScreenHelper::EncodeTexture2String)
        .StaticGetter("Linear2GammaMat", &CaptureScreenHelper::Linear2GammaMat);

    // Named, unlike the other builders, because AsComponent needs it again once its members are
    // added.
    ClassBuilder<OverlayCameraCapture> overlay(L, "Tamsel.OverlayCameraCapture");
    overlay.Base<Engine::Component>()
        .Method("SetOverlayTexture", &OverlayCameraCapture::SetOverlayTexture)
        .Getter("overlayRT", &OverlayCameraCapture::overlayRT)
        .Getter("OnOverlayBlit", [](OverlayCameraCapture& c) { return c.OnOverlayBlit != nullptr; });
    Bindings::AsComponent(overlay);
    // The setter goes straight into the class's table because SetOnOverlayBlit needs the Lua state
    // for its per-state list. The getter above answers with a boolean, so after assigning a
    // function a script reads back true, not the function.
    Script::ClassOf<OverlayCameraCapture>().setters["OnOverlayBlit"] = SetOnOverlayBlit;

    ClassBuilder<AudioHelper>(L, "Tamsel.AudioHelper")
        .Static("AudioToWavStream", &AudioHelper::AudioToWavStream)
        .StaticRaw("AudioClipToMp3", AudioClipToMp3);
}

// The value itself carries nothing; its initialiser makes Register run during static
// initialisation, before any script state asks for these classes by name.
const bool registered = [] {
    Register();
    return true;
}();

}  // namespace

void Register() {
    // BindMedia is passed on, not called, so registering needs no Lua state.
    ScriptRegistrations::AddExtension("CaptureScreenHelper, OverlayCameraCapture, AudioHelper", BindMedia);
}

}  // namespace Tamsel::MediaBind
