// Fuzz target for the script assembly's road into the interpreter: the first byte chooses
// between the stored form (deciphered with a fixed key, then run) and a plain script image.
// The image is compiled and its main chunk run in a sandboxed state with tight limits; every
// failure must be a clean error, and the state must stay within its memory cap.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/script/ScriptDomain.h"
#include "shell/scripthost/ScriptAssembly.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string image;
    if (data[0] == 0) {
        Tamsel::ScriptLoadStage stage = Tamsel::ScriptLoadStage::None;
        std::string reason;
        const auto opened =
            Tamsel::OpenAssembly(rest, "FuzzScriptKey-0123456789abcdefgh", std::nullopt, std::nullopt, stage, reason);
        if (!opened) return 0;
        image = *opened;
    } else {
        image.assign(rest);
    }
    Tamsel::Script::ScriptLimits limits;
    limits.memoryBytes = 8u << 20;
    limits.instructionsPerCall = 200'000;
    auto domain = Tamsel::Script::ScriptDomain::Create(limits);
    if (!domain) return 0;
    domain->SetPrintHandler([](const std::string&) {});
    std::string error;
    (void)domain->LoadAssembly(image, "HotScriptDll", error);
    for (const auto& entry : Tamsel::EntryPoints()) {
        if (Tamsel::PushEntryPoint(*domain, entry.className, entry.method, entry.argumentCount)) {
            (void)domain->Call(0, 0, error);  // extra parameters are nil
        }
    }
    if (domain->memoryInUse() > limits.memoryBytes + (1u << 20)) {
        std::fprintf(stderr, "fuzz_script_assembly: the state holds %zu bytes\n", domain->memoryInUse());
        std::abort();
    }
    return 0;
}
