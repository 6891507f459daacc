// The host environment: whether this is a test build, the distribution channel, the user's
// language and the languages the app offers, asked of a second host object,
// com.tamsel.app.unity.EnvConfig, at every call (nothing is cached), with built-in defaults
// without a host. It also keeps the module's text language in step with the host: its
// pre-listener of OnAppLanguageChanged switches the localisation service before any normal
// listener of that event runs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/singleton/Singleton.h"
#include "platform/host/HostBridge.h"

namespace Tamsel {

// Languages by Windows language id (LCID).
enum class LangEnvDefine : int32_t { CN = 4, TC = 1028, EN = 1033, ID = 1057, VN = 1066 };

// The language's member name ("TC"), or the id's decimal digits for an id outside LangEnvDefine.
std::string LangEnvName(int32_t lcid);

class CallNativeEnvChannel : public Common::Singleton<CallNativeEnvChannel> {
    friend class Common::Singleton<CallNativeEnvChannel>;

public:
    static constexpr const char* kHostClass = "com.tamsel.app.unity.EnvConfig";

    // The localisation service's language switch (I18N.ChangeLang), which it sets; until then
    // a language change switches nothing.
    static inline std::function<void(const std::string& lang)> I18NChangeLang;

    ~CallNativeEnvChannel();

    bool IsTestEnv();
    // defaultChannelEnv when the host answers null.
    std::string GetChannelEnv();
    // The name of the host's language id.
    std::string GetLangEnv();
    // The names of the host's JSON array of ids, in its order (the default text when the host
    // answers null). Throws tamsel::tars::JsonError when the answer is not a JSON array of integers.
    std::vector<std::string> GetSupportedLangs();

    bool defaultIsTestEnv = true;
    std::string defaultChannelEnv = "NeiCe";
    LangEnvDefine defaultLangEnv = LangEnvDefine::EN;
    std::string defaultSupportedLangs = "[4,1028,1033,1066,1057]";

private:
    CallNativeEnvChannel();
    void OnAppLanguageChanged(int lcid);

    std::shared_ptr<Java::HostObject> mUnityMessageChannel;
};

}  // namespace Tamsel
