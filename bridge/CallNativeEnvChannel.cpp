/*
 * Tells the game its environment, channel and languages by asking a host object, with built-in
 * defaults when there is none. Language ids are turned into short names by LangEnvName on every
 * path. From construction to destruction the object also listens for language changes and passes
 * the new name to the I18NChangeLang callback.
 */
#include "bridge/CallNativeEnvChannel.h"

#include <nlohmann/json.hpp>

#include "bridge/GameEventDefine.h"
#include "bridge/HostJson.h"
#include "core/events/EventCenter.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"

namespace Tamsel {

namespace {
// Used for both adding and removing, so the two delegates agree in object, method and name and the
// removal can find what was added.
Common::Delegate<int> LanguageListener(CallNativeEnvChannel* channel, void (CallNativeEnvChannel::*method)(int)) {
    return Common::Delegate<int>(channel, method, "OnAppLanguageChanged");
}
}  // namespace

std::string LangEnvName(int32_t lcid) {
    switch (static_cast<LangEnvDefine>(lcid)) {
        case LangEnvDefine::CN: return "CN";
        case LangEnvDefine::TC: return "TC";
        case LangEnvDefine::EN: return "EN";
        case LangEnvDefine::ID: return "ID";
        case LangEnvDefine::VN: return "VN";
    }
    // An id that matches no case comes back as its decimal digits, so callers must accept names
    // outside the list above.
    return std::to_string(lcid);
}

CallNativeEnvChannel::CallNativeEnvChannel() : mUnityMessageChannel(Java::CreateHostObject(kHostClass)) {
    Common::EventCenter::AddPreListener(GameEventDefine::OnAppLanguageChanged,
                                        LanguageListener(this, &CallNativeEnvChannel::OnAppLanguageChanged));
}

CallNativeEnvChannel::~CallNativeEnvChannel() {
    Common::EventCenter::RemovePreListener(GameEventDefine::OnAppLanguageChanged,
                                           LanguageListener(this, &CallNativeEnvChannel::OnAppLanguageChanged));
}

bool CallNativeEnvChannel::IsTestEnv() {
    return mUnityMessageChannel ? mUnityMessageChannel->CallBoolean("isTest") : defaultIsTestEnv;
}

std::string CallNativeEnvChannel::GetChannelEnv() {
    if (!mUnityMessageChannel) return defaultChannelEnv;
    return mUnityMessageChannel->CallString("getChannelEnv").value_or(defaultChannelEnv);
}

std::string CallNativeEnvChannel::GetLangEnv() {
    if (!mUnityMessageChannel) return LangEnvName(static_cast<int32_t>(defaultLangEnv));
    return LangEnvName(mUnityMessageChannel->CallInt("getLangEnv"));
}

std::vector<std::string> CallNativeEnvChannel::GetSupportedLangs() {
    std::optional<std::string> answer;
    if (mUnityMessageChannel) answer = mUnityMessageChannel->CallString("getSupportedLangs");
    // A missing host and a null answer both lead to the default list, which is parsed and checked
    // like a real answer.
    const nlohmann::json ids = ParseHostJson(answer.value_or(defaultSupportedLangs));
    // Needed before the loop, since a JSON object or a single number could be iterated too.
    if (!ids.is_array()) throw tamsel::tars::JsonError("the supported languages are not a JSON array of language ids");
    std::vector<std::string> names;
    for (const auto& id : ids) names.push_back(LangEnvName(tamsel::tars::JsonInt32(id, "supported language id")));
    return names;
}

void CallNativeEnvChannel::OnAppLanguageChanged(int lcid) {
    // The change is ignored while no callback is set.
    if (I18NChangeLang) I18NChangeLang(LangEnvName(lcid));
}

}  // namespace Tamsel
