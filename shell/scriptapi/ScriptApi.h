// The shell's host API for the scripts. Register() adds one extension of the script host's
// registrations per area, so every script state made after it (ILRuntimeMgr's Load and
// LoadDebug) has them:
//
//   Tamsel.I18N                GetStr, Format, HasKey, ChangeLang, CurLang, LangType
//   Tamsel.AppChannelConfig    BuildMode (read and write) and the other fields (read)
//   Tamsel.AppSettings         the four build switches
//   Tamsel.AppManager          the six delegates, StartFix_PowerVRGPU
//   Tamsel.ConfigMgr and the nine table managers with Find, GetPoseAniConfig, the records
//   Tamsel.SqliteDBHelper      the SQLite store and its row reader
//   Tamsel.AsyncSpriteLoader..., Tamsel.I18N_Text, Tamsel.AutoAlignScrollRect
//   Tamsel.TamselCallInfo      the host calls' keys, enumerations and records
//
// Whatever of these keeps script callbacks is dropped when the state's holds are dropped (a
// second Load). Registering again changes nothing.
#pragma once

namespace Tamsel::ScriptApi {

void Register();

}  // namespace Tamsel::ScriptApi
