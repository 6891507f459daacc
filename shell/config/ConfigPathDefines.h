// The module's fixed content paths: the configuration assets of the content catalog and
// the files of the app's packaged data folder.
#pragma once

#include <string>

namespace Tamsel {

class ConfigPathDefines {
public:
    ConfigPathDefines() = delete;

    static constexpr const char* CONFIG_EXPORT_PATH = "Assets/ExportConfigs/";

    static std::string ConfigManifestPath();          // "Assets/ExportConfigs/ConfigManifest.txt"
    static std::string LangConfigPath();              // "Assets/ExportConfigs/Lang_CN.txt"
    static std::string AppMiscConfigPath();           // "Assets/ExportConfigs/AppMiscConfig.txt"
    static std::string OSSConfigsPath();              // "Assets/Temp/OSSConfigs.txt"
    static std::string ChannelDefinesPath();          // "Assets/Temp/ChannelDefines.txt"
    static std::string AppChannelConfigPath();        // packaged data folder + "AppChannelConfig.txt"
    static std::string InPackageABsRecordFilePath();  // packaged data folder + "InPackageABs.txt"
    static std::string InPackageABsPath();            // packaged data folder + "InPackageABs"
    static std::string ShaderVarCollectionPath();     // "Assets/Scripts/Shader/NewShaderVariants.shadervariants"

    // The app's packaged data folder, which the host app ships with the module; the
    // headless host points it at its own folder. Default "PackagedData".
    static const std::string& PackagedDataFolder();
    static void SetPackagedDataFolder(std::string folder);
};

}  // namespace Tamsel
