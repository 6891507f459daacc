// The stored form of the script assembly: the Lua source text in the TEA byte form, and an
// optional detached Ed25519 signature of the plain (deciphered) text, 64 bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/script/Ed25519.h"
#include "platform/script/ScriptDomain.h"

namespace Tamsel {

enum class ScriptLoadStage { None, Fetch, Decipher, Signature, Compile, Init };
const char* ScriptLoadStageName(ScriptLoadStage stage);

struct PackedAssembly {
    std::vector<uint8_t> image;  // the TEA byte form
    std::optional<Script::Ed25519Signature> signature;
};

// Enciphers a source text, and signs the plain text when a private key is given.
PackedAssembly PackAssembly(std::string_view source, std::string_view teaKey,
                            const std::optional<Script::Ed25519Key>& signingKey = std::nullopt);

// Deciphers a stored image and checks its signature when a public key is given. On failure
// returns none with the stage (Decipher or Signature) and the reason.
std::optional<std::string> OpenAssembly(std::string_view stored, std::string_view teaKey,
                                        const std::optional<Script::Ed25519Key>& publicKey,
                                        const std::optional<std::string>& signature, ScriptLoadStage& failedStage,
                                        std::string& reason);

// Pushes the static method `method` of the class at the full name `className` when it takes
// `argumentCount` arguments (a method defined with ':' counts self); false, nothing pushed,
// when the class or method is not there.
bool PushEntryPoint(Script::ScriptDomain& domain, const std::string& className, const std::string& method,
                    int argumentCount);

struct EntryPoint {
    const char* className;
    const char* method;
    int argumentCount;
};
// The entry points the module calls, in the order of the entry contract.
const std::vector<EntryPoint>& EntryPoints();

}  // namespace Tamsel
