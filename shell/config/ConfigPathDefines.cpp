/*
 * Builds the paths of configuration assets, packaged files and fixed project assets. The packaged
 * paths are joined anew at each call, so SetPackagedDataFolder changes later results but not
 * strings already handed out.
 */
#include "shell/config/ConfigPathDefines.h"

#include "shell/config/TextForms.h"

namespace Tamsel {
namespace {
std::string& Folder() {
    // A function-local static is built at first use, so code that runs during static
    // initialization can already ask for the folder.
    static std::string folder = "PackagedData";
    return folder;
}
}  // namespace

std::string ConfigPathDefines::ConfigManifestPath() { return JoinPath(CONFIG_EXPORT_PATH, "ConfigManifest.txt"); }
std::string ConfigPathDefines::LangConfigPath() { return JoinPath(CONFIG_EXPORT_PATH, "Lang_CN.txt"); }
std::string ConfigPathDefines::AppMiscConfigPath() { return JoinPath(CONFIG_EXPORT_PATH, "AppMiscConfig.txt"); }
std::string ConfigPathDefines::OSSConfigsPath() { return "Assets/Temp/OSSConfigs.txt"; }
std::string ConfigPathDefines::ChannelDefinesPath() { return "Assets/Temp/ChannelDefines.txt"; }
std::string ConfigPathDefines::AppChannelConfigPath() { return JoinPath(Folder(), "AppChannelConfig.txt"); }
std::string ConfigPathDefines::InPackageABsRecordFilePath() { return JoinPath(Folder(), "InPackageABs.txt"); }
std::string ConfigPathDefines::InPackageABsPath() { return JoinPath(Folder(), "InPackageABs"); }
std::string ConfigPathDefines::ShaderVarCollectionPath() {
    return "Assets/Scripts/Shader/NewShaderVariants.shadervariants";
}

// The reference is to the stored folder itself, so a kept one shows later changes.
const std::string& ConfigPathDefines::PackagedDataFolder() { return Folder(); }
void ConfigPathDefines::SetPackagedDataFolder(std::string folder) { Folder() = std::move(folder); }

}  // namespace Tamsel
