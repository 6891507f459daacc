// The build and channel settings of the running app: what the host environment reported,
// what the packaged channel configuration file says, and the app language derived from the
// host's. The start-up fills it: first the host values (ReadHostEnvironment), then the file
// (Init). Process-wide, main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Tamsel {

class AppChannelConfig {
public:
    AppChannelConfig() = delete;

    // Host values (none until the start-up has asked the host environment).
    static std::optional<std::string> NativeChannel;
    static bool NativeIsTestEnv;
    static std::optional<std::string> NativeLang;
    static std::optional<std::vector<std::string>> NativeSupportedLangs;
    // File values; their built-in defaults until a file names them.
    static std::string Channel;                         // "neice"
    static std::string BuildMode;                       // "debug"; the scripts may set it
    static std::string Version;                         // "V1.0"
    static std::string RemoteAAUrl;                     // ""
    static std::optional<std::string> fullRemoteAAUrl;  // cache of FullRemoteAAUrl()
    static std::string Lang;                            // "CN"; the app language code (CN, TC, EN, ID or VN)
    static std::string AddressableVersion;              // "V1.0"
    static std::string AddressableVersion_Common;       // "V1.0"
    static std::vector<std::string> supportedLangs;     // app codes of NativeSupportedLangs

    // Reads the enciphered file contents. Returns true when the file could not be used: a
    // key of the six is missing (the other fields are filled all the same), or the contents
    // are refused (not the TEA byte form, not a JSON object, a key whose value is null), in
    // which case nothing changes and `failure` (when given) says why. Values that are not
    // texts are read as their JSON text.
    static bool Init(std::span<const uint8_t> data, std::string* failure = nullptr);

    // The app language code of a host language name (case-sensitive): "zh-Hant" and "TC"
    // give "TC", "EN"/"en" "EN", "ID"/"id" "ID", "VN"/"vn" "VN", anything else (none too) "CN".
    static std::string GetLangByNativeLang(const std::optional<std::string>& nativeLang);

    // The one-line build summary sent to the host at the end of start-up.
    static std::string GetUnityInfo();

    // RemoteAAUrl/Channel/BuildMode/Version, joined once and cached.
    static const std::string& FullRemoteAAUrl();

    // Stores the host environment's answers (HostEnvironmentSeam) in the four host fields.
    static void ReadHostEnvironment();

    // The values at start, assigned in the order of the class's first initialisation (tests).
    static void ResetForTesting();
};

}  // namespace Tamsel
