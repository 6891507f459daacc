/*
 * Holds the process-wide channel settings and derives the app language from the host's.
 * ReadHostEnvironment has to run before Init, because Init turns NativeLang and
 * NativeSupportedLangs into Lang and supportedLangs while it copies the file's values.
 * GetUnityInfo and FullRemoteAAUrl then build their texts from the resulting fields.
 */
#include "shell/config/AppChannelConfig.h"

#include <algorithm>
#include <array>

#include "shell/config/AppMiscConfig.h"
#include "shell/config/ChannelConfigFile.h"
#include "shell/config/ChannelConfigKey.h"
#include "shell/config/HostEnvironmentSeam.h"
#include "shell/config/JsonText.h"
#include "shell/config/TextForms.h"

namespace Tamsel {

std::optional<std::string> AppChannelConfig::NativeChannel;
bool AppChannelConfig::NativeIsTestEnv = false;
std::optional<std::string> AppChannelConfig::NativeLang;
std::optional<std::vector<std::string>> AppChannelConfig::NativeSupportedLangs;
std::string AppChannelConfig::Channel = "neice";
std::string AppChannelConfig::BuildMode = "debug";
std::string AppChannelConfig::Version = "V1.0";
std::string AppChannelConfig::RemoteAAUrl = "";
std::optional<std::string> AppChannelConfig::fullRemoteAAUrl;
std::string AppChannelConfig::Lang = "CN";
std::string AppChannelConfig::AddressableVersion = "V1.0";
std::string AppChannelConfig::AddressableVersion_Common = "V1.0";
std::vector<std::string> AppChannelConfig::supportedLangs;

namespace {

// Ties a key of the file to the static field it fills, so reading and null checking can run over
// the same tables.
struct FileKey {
    const char* name;
    std::string* field;
};

// The file's keys in the order Init reads them: four, then the languages, then two.
const std::array<FileKey, 4> kFirstKeys{{{"RemoteAAUrl", &AppChannelConfig::RemoteAAUrl},
                                         {"Channel", &AppChannelConfig::Channel},
                                         {"BuildMode", &AppChannelConfig::BuildMode},
                                         {"Version", &AppChannelConfig::Version}}};
const std::array<FileKey, 2> kVersionKeys{
    {{"AddressableVersion", &AppChannelConfig::AddressableVersion},
     {"AddressableVersion_Common", &AppChannelConfig::AddressableVersion_Common}}};

// Stores the value of each key the object has; false when one is missing.
template <size_t N>
bool ReadKeys(const nlohmann::ordered_json& object, const std::array<FileKey, N>& keys) {
    bool all = true;
    for (const FileKey& key : keys) {
        const auto it = object.find(key.name);
        if (it == object.end()) {
            // The loop goes on after a missing key: that field keeps its earlier value and the
            // remaining keys are still stored.
            all = false;
        } else {
            *key.field = ValueText(*it);
        }
    }
    return all;
}

// Gives the first key that is present with a null value, or nullptr. A missing key is not reported
// here; ReadKeys notices it.
template <size_t N>
const char* FirstNullKey(const nlohmann::ordered_json& object, const std::array<FileKey, N>& keys) {
    for (const FileKey& key : keys) {
        const auto it = object.find(key.name);
        if (it != object.end() && it->is_null()) return key.name;
    }
    return nullptr;
}

}  // namespace

// Works in two phases, first checks that can refuse the file, then the storing. True means
// trouble, so a caller must not read the result as success.
bool AppChannelConfig::Init(std::span<const uint8_t> data, std::string* failure) {
    ChannelConfigText file = DecodeChannelConfig(data, ChannelConfigKey());
    if (!file.object) {
        if (failure) *failure = file.error;
        return true;
    }
    const nlohmann::ordered_json& object = *file.object;
    // A null value is refused before anything is stored, so a refused file changes nothing.
    const char* nullKey = FirstNullKey(object, kFirstKeys);
    if (!nullKey) nullKey = FirstNullKey(object, kVersionKeys);
    if (nullKey) {
        if (failure) *failure = std::string("the value of \"") + nullKey + "\" is null";
        return true;
    }
    bool complete = ReadKeys(object, kFirstKeys);
    // A refused file returns before this point, so Lang and supportedLangs then keep their earlier
    // values as well.
    Lang = GetLangByNativeLang(NativeLang);
    supportedLangs.clear();
    for (const std::string& name : NativeSupportedLangs.value_or(std::vector<std::string>{})) {
        std::string code = GetLangByNativeLang(name);
        // Different host names can map to one code, so duplicates are dropped and the first
        // position is kept: "en", "EN", "fr" gives EN, CN.
        if (std::find(supportedLangs.begin(), supportedLangs.end(), code) == supportedLangs.end()) {
            supportedLangs.push_back(std::move(code));
        }
    }
    // ReadKeys stands left of && so that it runs even when the first group was incomplete; the
    // other way round, short-circuiting would skip the version keys.
    complete = ReadKeys(object, kVersionKeys) && complete;
    // An empty failure together with a true result therefore means that a key was missing, while a
    // refusal leaves a text.
    if (failure) failure->clear();
    return !complete;
}

std::string AppChannelConfig::GetLangByNativeLang(const std::optional<std::string>& nativeLang) {
    if (!nativeLang) return "CN";
    const std::string& name = *nativeLang;
    if (name == "zh-Hant" || name == "TC") return "TC";
    if (name == "EN" || name == "en") return "EN";
    if (name == "ID" || name == "id") return "ID";
    if (name == "VN" || name == "vn") return "VN";
    return "CN";
}

std::string AppChannelConfig::GetUnityInfo() {
    const auto misc = AppMiscConfig::Instance();
    // Falls back to a fixed text when there is no misc record or the record has no git_version.
    const std::string gitVersion = misc && misc->git_version ? *misc->git_version : "未知";
    return "git_version:" + gitVersion + ", 渠道:" + Channel + ", 编译版本:" + BuildMode + ", 语言:" + Lang +
           ", 大版本:" + Version + ", 专用AA版本" + AddressableVersion + ", 公共AA版本" + AddressableVersion_Common;
}

// The address is built from the fields as they stand at the first call, and Init does not clear
// the cache, so call this after Init. An empty cached text counts as not built yet. The returned
// reference is to the static cache and changes with it.
const std::string& AppChannelConfig::FullRemoteAAUrl() {
    if (!fullRemoteAAUrl || fullRemoteAAUrl->empty()) {
        fullRemoteAAUrl = JoinPath(JoinPath(JoinPath(RemoteAAUrl, Channel), BuildMode), Version);
    }
    return *fullRemoteAAUrl;
}

void AppChannelConfig::ReadHostEnvironment() {
    // The answers are taken as one set and replace all four fields, so a value the host no longer
    // gives becomes none instead of staying from before.
    HostEnvironmentAnswers answers = HostEnvironmentSeam::Ask();
    NativeChannel = std::move(answers.channel);
    NativeIsTestEnv = answers.isTest;
    NativeLang = std::move(answers.lang);
    NativeSupportedLangs = std::move(answers.supportedLangs);
}

void AppChannelConfig::ResetForTesting() {
    NativeChannel.reset();
    NativeIsTestEnv = false;
    NativeLang.reset();
    NativeSupportedLangs.reset();
    // The cached address has to go along with the fields it was joined from, or the next
    // FullRemoteAAUrl would return the old one.
    fullRemoteAAUrl.reset();
    Channel = "neice";
    BuildMode = "debug";
    Version = "V1.0";
    RemoteAAUrl = "";
    AddressableVersion_Common = "V1.0";
    Lang = "CN";
    AddressableVersion = "V1.0";
    supportedLangs.clear();
}

}  // namespace Tamsel
