// Connects the module's parts whose libraries cannot see each other, once, before the first
// scene runs:
//   AppManager's seams     -> HotUpdateMgr (start, end event), NetMgr (host action, build
//                             summary, quit), AppChannelConfig::GetUnityInfo, LitJsonExtends
//   the host environment   -> CallNativeEnvChannel (channel, test flag, language, languages)
//   the host's language    -> I18N::ChangeLang
//   scene requests         -> SceneMgr (onLoadSceneAsync, showRoleInfo)
//   UI texts, build mode   -> I18N::GetStr, AppChannelConfig::BuildMode
//   gateway toasts' texts  -> I18N::GetStr
//   the offline switch     -> AppSettings::OfflineDebug
//   the scripts            -> SceneMgr's bindings
#pragma once

namespace Tamsel::App {

void InstallModuleWiring();

}  // namespace Tamsel::App
