// The channel configuration for the scripts: Tamsel.AppChannelConfig with BuildMode (read
// and write) and every other field read-only; lists arrive as Lua sequences (copies), a host
// value not reported yet as nil.
#include "shell/config/AppChannelConfig.h"
#include "shell/scriptapi/ScriptApiBindings.h"
#include "shell/scriptapi/ScriptApiSupport.h"

namespace Tamsel::ScriptApi {

void BindChannelConfig(lua_State* L, ScriptHolds&) {
    using C = AppChannelConfig;
    Script::ClassBuilder<C>(L, "Tamsel.AppChannelConfig")
        .StaticGetter("NativeChannel", [] { return C::NativeChannel; })
        .StaticGetter("NativeIsTestEnv", [] { return C::NativeIsTestEnv; })
        .StaticGetter("NativeLang", [] { return C::NativeLang; })
        .StaticGetter("NativeSupportedLangs", [] { return C::NativeSupportedLangs; })
        .StaticGetter("Channel", [] { return C::Channel; })
        .StaticGetter("BuildMode", [] { return C::BuildMode; })
        .StaticSetter("BuildMode", [](std::string mode) { C::BuildMode = std::move(mode); })
        .StaticGetter("Version", [] { return C::Version; })
        .StaticGetter("RemoteAAUrl", [] { return C::RemoteAAUrl; })
        .StaticGetter("Lang", [] { return C::Lang; })
        .StaticGetter("AddressableVersion", [] { return C::AddressableVersion; })
        .StaticGetter("AddressableVersion_Common", [] { return C::AddressableVersion_Common; })
        .StaticGetter("supportedLangs", [] { return C::supportedLangs; });
}

}  // namespace Tamsel::ScriptApi
