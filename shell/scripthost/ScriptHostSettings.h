// Settings of the script host. Their defaults come from the build (TAMSEL_SCRIPT_TEA_KEY,
// TAMSEL_SCRIPT_PUBLIC_KEY); the embedding host may replace them before Load. The scripts
// cannot reach them.
#pragma once

#include <optional>
#include <string>

#include "platform/script/Ed25519.h"
#include "platform/script/ScriptLimits.h"

namespace Tamsel {

struct ScriptHostSettings {
    // The assembly's TEA key (TEA uses its first 16 characters).
    std::string teaKey;
    // When set, the assembly must come with a valid detached signature at signatureAddress.
    std::optional<Script::Ed25519Key> publicKey;
    std::string assemblyAddress = "HotScriptDll";
    std::string signatureAddress = "HotScriptDll.sig";
    // The plain local script image that LoadDebug reads.
    std::string debugImagePath = "HotScript.lua";
    Script::ScriptLimits limits;

    // The build's settings.
    static ScriptHostSettings FromBuild();
};

}  // namespace Tamsel
