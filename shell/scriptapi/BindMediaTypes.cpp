// The engine's media and room types that scripts receive in callbacks: textures (the base of
// 2-D and render textures), render textures, audio clips, asynchronous operations and the
// seats of an audio room, with the callback signatures and conversions that take them.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/catalog/AsyncOperation.h"
#include "platform/catalog/ContentTypes.h"
#include "platform/mesh/Texture.h"
#include "platform/render/RenderTexture.h"
#include "platform/script/Callbacks.h"
#include "platform/script/ValueTypes.h"
#include "room/seats/ChairCfg.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scripthost/ScriptSignatures.h"

namespace Tamsel::ScriptApi {
namespace {

using Script::ClassBuilder;

// Scripts can read a texture's properties but not set them.
void BindTextures(lua_State* L) {
    ClassBuilder<Engine::Texture>(L, "Engine.Texture")
        .Getter("name", [](Engine::Texture& t) { return t.name(); })
        .Getter("width", [](Engine::Texture& t) { return t.width(); })
        .Getter("height", [](Engine::Texture& t) { return t.height(); });
    // The base is bound first, then the derived class names it. name, width and height are bound
    // again here, so on a render texture these getters call RenderTexture's own functions.
    ClassBuilder<Render::RenderTexture>(L, "Engine.RenderTexture")
        .Base<Engine::Texture>()
        .Getter("name", [](Render::RenderTexture& t) { return t.name(); })
        .Getter("width", [](Render::RenderTexture& t) { return t.width(); })
        .Getter("height", [](Render::RenderTexture& t) { return t.height(); })
        .Getter("depth", [](Render::RenderTexture& t) { return t.depth(); })
        .Method("IsCreated", [](Render::RenderTexture& t) { return t.IsCreated(); });
}

// Describes a clip without giving access to its sample data: samples is a property of the clip,
// not a buffer.
void BindAudioClip(lua_State* L) {
    ClassBuilder<Audio::AudioClip>(L, "Engine.AudioClip")
        .Getter("name", [](Audio::AudioClip& c) { return c.name(); })
        .Getter("samples", [](Audio::AudioClip& c) { return c.samples(); })
        .Getter("channels", [](Audio::AudioClip& c) { return c.channels(); })
        .Getter("frequency", [](Audio::AudioClip& c) { return c.frequency(); })
        .Getter("length", [](Audio::AudioClip& c) { return c.length(); });
}

// Binds the common base of the operations, so a script can follow progress and outcome but gets no
// typed result from here.
void BindAsyncOperation(lua_State* L) {
    using Operation = Catalog::AsyncOperationBase;
    // Status reaches the script as the text from AsyncOperationStatusName, so scripts compare it
    // with a string and not with a number.
    ClassBuilder<Operation>(L, "Engine.AsyncOperation")
        .Getter("isDone", [](Operation& o) { return o.IsDone(); })
        .Getter("progress", [](Operation& o) { return o.PercentComplete(); })
        .Getter("Status", [](Operation& o) { return std::string(Catalog::AsyncOperationStatusName(o.Status())); })
        .Getter("OperationException", [](Operation& o) { return o.OperationException(); });
}

// The two enumerations, type and heightType, are cast to int32_t and arrive as plain numbers. The
// other fields are bound directly through member pointers, and all of them are read-only.
void BindChairInfo(lua_State* L) {
    ClassBuilder<ChairInfo>(L, "Tamsel.ChairInfo")
        .Getter("idx", &ChairInfo::idx)
        .Getter("serverIdx", &ChairInfo::serverIdx)
        .Getter("name", &ChairInfo::name)
        .Getter("type", [](ChairInfo& c) { return static_cast<int32_t>(c.type); })
        .Getter("heightType", [](ChairInfo& c) { return static_cast<int32_t>(c.heightType); })
        .Getter("HUDWorldPos", &ChairInfo::HUDWorldPos);
}

}  // namespace

// Binds the classes first and then the callback signatures that carry their objects as shared
// pointers.
void BindMediaTypes(lua_State* L, ScriptHolds&) {
    BindTextures(L);
    BindAudioClip(L);
    BindAsyncOperation(L);
    BindChairInfo(L);
    using AudioClipPtr = std::shared_ptr<Audio::AudioClip>;
    using ChairInfoPtr = std::shared_ptr<ChairInfo>;
    // Callbacks that take one object and return nothing, one registration for each object type.
    // The base Texture and RenderTexture are registered separately because their shared pointers
    // are different C++ types.
    RegisterActionSignature<std::shared_ptr<Engine::Texture>>();
    RegisterActionSignature<std::shared_ptr<Render::RenderTexture>>();
    RegisterActionSignature<AudioClipPtr>();
    RegisterActionSignature<std::shared_ptr<Catalog::AsyncOperationBase>>();
    // Callbacks that return a bool, used as predicates over a seat or a clip.
    RegisterFuncSignature<bool, ChairInfoPtr>();
    RegisterFuncSignature<bool, AudioClipPtr>();
    // C++ functions may take such a predicate as a std::function, which is a different type from
    // the script delegate of the same signature. The conversion covers that form as well, and the
    // text describes it.
    Script::RegisterConversion<std::function<bool(ChairInfoPtr)>, bool(ChairInfoPtr)>("predicate over ChairInfo");
    Script::RegisterConversion<std::function<bool(AudioClipPtr)>, bool(AudioClipPtr)>("predicate over audio clips");
}

}  // namespace Tamsel::ScriptApi
