/*
 * Fills the script host's settings from build-time macros; fields not set here keep their member
 * defaults.
 */
#include "shell/scripthost/ScriptHostSettings.h"

namespace Tamsel {

ScriptHostSettings ScriptHostSettings::FromBuild() {
    ScriptHostSettings settings;
    settings.teaKey = TAMSEL_SCRIPT_TEA_KEY;
    settings.publicKey = Script::ParseKeyHex(TAMSEL_SCRIPT_PUBLIC_KEY);
    return settings;
}

}  // namespace Tamsel
