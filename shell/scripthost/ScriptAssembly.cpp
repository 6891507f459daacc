/*
 * Packs script source into an enciphered image with an optional signature, opens such an image
 * again, and finds the static methods the host calls. OpenAssembly deciphers first and then checks
 * the signature over the deciphered bytes, the same bytes PackAssembly signs. PushEntryPoint
 * leaves a function on the Lua stack, ready for the caller to add its arguments and make the call.
 */
#include "shell/scripthost/ScriptAssembly.h"

#include <span>

#include <lua.hpp>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/TEA.h"

namespace Tamsel {

const char* ScriptLoadStageName(ScriptLoadStage stage) {
    switch (stage) {
        case ScriptLoadStage::None: return "none";
        case ScriptLoadStage::Fetch: return "fetch";
        case ScriptLoadStage::Decipher: return "decipher";
        case ScriptLoadStage::Signature: return "signature";
        case ScriptLoadStage::Compile: return "compile";
        case ScriptLoadStage::Init: return "init";
    }
    return "?";
}

PackedAssembly PackAssembly(std::string_view source, std::string_view teaKey,
                            const std::optional<Script::Ed25519Key>& signingKey) {
    PackedAssembly packed;
    const auto* bytes = reinterpret_cast<const uint8_t*>(source.data());
    packed.image = TEA::TEA().Encrypt(std::span<const uint8_t>(bytes, source.size()), teaKey);
    if (signingKey) {
        // The signature covers what deciphering gives back (which drops a trailing zero byte).
        const std::vector<uint8_t> plain = TEA::TEA().Decrypt(packed.image, teaKey);
        packed.signature = Script::Ed25519Sign(*signingKey, plain);
    }
    return packed;
}

// failedStage and reason are written only on a failure, where the result is empty. Only
// ArgumentException from the cipher is turned into a failure; another exception passes to the
// caller.
std::optional<std::string> OpenAssembly(std::string_view stored, std::string_view teaKey,
                                        const std::optional<Script::Ed25519Key>& publicKey,
                                        const std::optional<std::string>& signature, ScriptLoadStage& failedStage,
                                        std::string& reason) {
    std::vector<uint8_t> plain;
    try {
        plain = TEA::TEA().Decrypt(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()), teaKey);
    } catch (const Tamsel::Common::ArgumentException& e) {
        failedStage = ScriptLoadStage::Decipher;
        reason = e.what();
        return std::nullopt;
    }
    // With no public key the signature is not looked at, even if one was passed.
    if (publicKey) {
        if (!signature) {
            failedStage = ScriptLoadStage::Signature;
            reason = "the assembly has no signature";
            return std::nullopt;
        }
        const auto* sig = reinterpret_cast<const uint8_t*>(signature->data());
        if (!Script::Ed25519Verify(*publicKey, plain, std::span<const uint8_t>(sig, signature->size()))) {
            failedStage = ScriptLoadStage::Signature;
            reason = "the assembly's signature is not valid";
            return std::nullopt;
        }
    }
    return std::string(plain.begin(), plain.end());
}

// On success the function is on top of the stack for the caller to use up; on failure the stack is
// back at its old height.
bool PushEntryPoint(Script::ScriptDomain& domain, const std::string& className, const std::string& method,
                    int argumentCount) {
    if (domain.closed()) return false;
    lua_State* L = domain.state();
    const int top = lua_gettop(L);
    if (!domain.PushPath(className) || !lua_istable(L, -1)) {
        lua_settop(L, top);
        return false;
    }
    lua_pushlstring(L, method.data(), method.size());
    // A raw lookup sees only the class's own entries, so a method inherited through a metatable is
    // not found.
    lua_rawget(L, -2);
    lua_Debug info;
    if (lua_isfunction(L, -1)) {
        // lua_getinfo with ">" pops the function it examines, so it gets a copy.
        lua_pushvalue(L, -1);
        lua_getinfo(L, ">u", &info);
    }
    // nparams counts declared parameters, without "...": EnterModule(id) has 1 and matches, while
    // the colon form HotScript:EnterModule(id) has 2 with its self and is skipped.
    if (!lua_isfunction(L, -1) || info.nparams != argumentCount) {
        lua_settop(L, top);
        return false;
    }
    lua_remove(L, -2);
    return true;
}

// PushEntryPoint compares the argument count exactly, so a change here needs the same change in
// the script and where the call is made.
const std::vector<EntryPoint>& EntryPoints() {
    static const std::vector<EntryPoint> entries = {
        {"Tamsel.HotScripts.HotScript", "Init", 0},
        {"Tamsel.HotScripts.Main", "Init", 0},
        {"Tamsel.HotScripts.HotScript", "Update", 0},
        {"Tamsel.HotScripts.HotScript", "EnterModule", 1},
        {"Tamsel.HotScripts.HotScript", "ExitModule", 1},
        {"Tamsel.HotScripts.HotScript", "EnableModule", 1},
        {"Tamsel.HotScripts.HotScript", "DisableModule", 1},
        {"Tamsel.HotScripts.HotScript", "Destroy", 0},
        {"Tamsel.HotScripts.GameObjectExtends", "DeserializedFromILComSerialiser", 1}};
    return entries;
}

}  // namespace Tamsel
