// tamsel-tool script: packs, signs and checks script assemblies, makes signing keys, and
// shows how a serialised script component's JSON form is stored.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/script/Ed25519.h"
#include "shell/scripthost/ILCompnentSerialiser.h"
#include "shell/scripthost/ScriptAssembly.h"
#include "shell/scripthost/ScriptHostSettings.h"
#include "shell/scripthost/ScriptRegistrations.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

using namespace Tamsel;

// RunScript picks a handler by the first argument and passes it the whole list, so args[0] is
// still the subcommand's name inside the handler. Pack and Check are the two ends of one format:
// both fall back on the build's TEA key, and the OUT.sig that Pack writes by default is where
// Check looks by default. Results go to standard output and messages to standard error, so a
// packed script can be redirected into a file. The exit status is 0 for success, 1 for a failure
// and 2 for wrong usage.
constexpr const char* kUsage =
    "script pack SRC.lua [--sign KEY_FILE] [--sig-out PATH] [--tea-key KEY] > OUT\n"
    "      TEA-encipher a script (the build's key); with --sign also write the Ed25519 signature\n"
    "      (64 bytes) to PATH, else to OUT.sig when standard output is a file\n"
    "  script check FILE [--sig SIG] [--public-key HEX] [--tea-key KEY]\n"
    "      decipher, verify (the build's key, or HEX; SIG defaults to FILE.sig), compile and\n"
    "      list the entry points found, as JSON\n"
    "  script keygen KEY_FILE   a new signing key (its seed, hex) in KEY_FILE; prints the public key\n"
    "  script fields            a serialised script component's JSON form on stdin: its keys and values";

int Fail(const std::string& message) {
    std::cerr << "tamsel-tool script: " << message << "\n";
    return 1;
}

// Gives nullopt when the file cannot be opened; an empty file gives an empty string instead, so a
// caller that needs content tests for both, as Pack does.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// "--name value" options after the positional argument; false for anything unknown.
bool ParseOptions(const std::vector<std::string>& args, size_t from, const std::vector<std::string>& known,
                  std::map<std::string, std::string>& out) {
    for (size_t i = from; i < args.size(); ++i) {
        const auto it = std::find(known.begin(), known.end(), args[i]);
        // A name that comes last has no value and is refused like an unknown one. With {"pack",
        // "a.lua", "--sign", "k"} and from = 2, args[2] is known and args[3] becomes its value;
        // the extra step below then moves past "k", so it is not tested as a name.
        if (it == known.end() || i + 1 >= args.size()) return false;
        // A repeated option keeps its last value.
        out[args[i]] = args[i + 1];
        ++i;
    }
    return true;
}

// An unreadable file and text that is not a key both end as nullopt, so the caller's one message
// covers both. The text goes to ParseKeyHex as read, with the newline Keygen puts at its end.
std::optional<Script::Ed25519Key> ReadSeed(const std::string& path) {
    const auto text = ReadFile(path);
    return text ? Script::ParseKeyHex(*text) : std::nullopt;
}

// Where standard output goes when it is a regular file.
std::optional<std::string> StdoutFile() {
    struct stat info {};
    // A pipe or a terminal is not a regular file, and there is then no name to derive a signature
    // path from.
    if (fstat(STDOUT_FILENO, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    std::error_code ec;
    // On Linux this link names the file open as descriptor 1. The error_code form reports a
    // failure, such as /proc not being mounted, without throwing.
    const auto target = std::filesystem::read_symlink("/proc/self/fd/1", ec);
    if (ec) return std::nullopt;
    return target.string();
}

int Pack(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    if (args.size() < 2 || !ParseOptions(args, 2, {"--sign", "--sig-out", "--tea-key"}, options)) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    const auto source = ReadFile(args[1]);
    if (!source) return Fail("cannot read " + args[1]);
    if (source->empty()) return Fail(args[1] + " is empty");
    std::optional<Script::Ed25519Key> seed;
    std::string sigPath;
    // The signature's path is settled before anything is packed or written, so sigPath is set
    // whenever there is a seed.
    if (options.count("--sign")) {
        seed = ReadSeed(options["--sign"]);
        if (!seed) return Fail(options["--sign"] + " holds no signing key (64 hex digits)");
        if (options.count("--sig-out")) {
            sigPath = options["--sig-out"];
        } else if (const auto out = StdoutFile()) {
            // With standard output redirected to /tmp/a.bin the signature goes to /tmp/a.bin.sig.
            sigPath = *out + ".sig";
        } else {
            return Fail("--sign needs --sig-out PATH when standard output is not a file");
        }
    }
    const std::string teaKey =
        options.count("--tea-key") ? options["--tea-key"] : ScriptHostSettings::FromBuild().teaKey;
    const auto packed = PackAssembly(*source, teaKey, seed);
    // The signature is written before the image: if its file cannot be opened, the command stops
    // with nothing yet on standard output.
    if (packed.signature) {
        std::ofstream sig(sigPath, std::ios::binary | std::ios::trunc);
        sig.write(reinterpret_cast<const char*>(packed.signature->data()),
                  static_cast<std::streamsize>(packed.signature->size()));
        if (!sig) return Fail("cannot write " + sigPath);
    }
    // The flush is part of the test because fwrite may only fill the buffer; a full disk can show
    // up first when the buffer is written out.
    if (std::fwrite(packed.image.data(), 1, packed.image.size(), stdout) != packed.image.size() ||
        std::fflush(stdout) != 0) {
        return Fail("cannot write standard output");
    }
    return 0;
}

int Check(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    if (args.size() < 2 || !ParseOptions(args, 2, {"--sig", "--public-key", "--tea-key"}, options)) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    const auto stored = ReadFile(args[1]);
    if (!stored) return Fail("cannot read " + args[1]);
    auto settings = ScriptHostSettings::FromBuild();
    if (options.count("--tea-key")) settings.teaKey = options["--tea-key"];
    // HEX replaces the build's key for this run. Text that does not parse ends the command rather
    // than leaving the check without a key.
    if (options.count("--public-key")) {
        settings.publicKey = Script::ParseKeyHex(options["--public-key"]);
        if (!settings.publicKey) return Fail("--public-key takes 64 hex digits");
    }
    const std::string sigPath = options.count("--sig") ? options["--sig"] : args[1] + ".sig";
    const auto signature = ReadFile(sigPath);
    // Only a signature file named with --sig has to exist. When the default FILE.sig is absent,
    // OpenAssembly gets nullopt and decides what that means under the key in force.
    if (options.count("--sig") && !signature) return Fail("cannot read " + sigPath);

    ScriptLoadStage stage = ScriptLoadStage::None;
    std::string reason;
    // On failure stage and reason say how far the file got, and together they make the error
    // message.
    const auto image = OpenAssembly(*stored, settings.teaKey, settings.publicKey, signature, stage, reason);
    if (!image) return Fail(std::string(ScriptLoadStageName(stage)) + ": " + reason);

    // Compiled and its main chunk run in a sandboxed state with the registrations, as the
    // host does before Init; nothing else runs.
    Engine::Engine engine;
    auto domain = Script::ScriptDomain::Create(settings.limits);
    if (!domain) return Fail("the script state could not be made");
    std::string error;
    // Compile, registration and call keep this order on one domain: the main chunk is run by the
    // Call below, and by then the registrations it may use are in place.
    if (!domain->Compile(*image, "HotScriptDll", error)) return Fail("compile: " + error);
    ScriptHolds holds;
    ScriptRegistrations::RegisterAll(holds, *domain);
    if (!domain->Call(0, 0, error)) return Fail("init: " + error);
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : EntryPoints()) {
        // A successful push leaves the entry point on the Lua stack. The pop removes it again, so
        // the stack does not grow by one slot for each entry found.
        if (PushEntryPoint(*domain, entry.className, entry.method, entry.argumentCount)) {
            lua_pop(domain->state(), 1);
            entries.push_back(std::string(entry.className) + "." + entry.method);
        }
    }
    // The holds are dropped while the domain they were registered with is still alive.
    holds.DropAll();
    // "bytes" is the size of the opened image, not of the stored file. "signed" tells whether a
    // public key was in force for the check, not whether a signature file was found.
    std::cout << nlohmann::json{{"bytes", image->size()},
                                {"signed", settings.publicKey.has_value()},
                                {"entries", entries}}
                     .dump()
              << "\n";
    return 0;
}

int Keygen(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    // This test gives the clear message; O_EXCL in the open below still refuses a file that
    // appears in between.
    if (std::filesystem::exists(args[1])) return Fail(args[1] + " exists; a signing key is never overwritten");
    const auto seed = Script::Ed25519NewSeed();
    if (!seed) return Fail("no random source");
    const std::string text = Script::ToHex(*seed) + "\n";
    // Mode 0600 lets only the owner read the seed, from the moment the file exists.
    const int fd = ::open(args[1].c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // A short write counts as a failure too. When the open fails, the test stops before write is
    // reached, and the close below is skipped for the same reason.
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        if (fd >= 0) ::close(fd);
        return Fail("cannot write " + args[1]);
    }
    ::close(fd);
    // Only the public half is printed, as hex digits, the form that check takes after
    // --public-key.
    std::cout << Script::ToHex(Script::Ed25519PublicKey(*seed)) << "\n";
    return 0;
}

int Fields(const std::vector<std::string>&) {
    const std::string text(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>{});
    Engine::Engine engine;
    ILCompnentSerialiser serialiser;
    std::string error;
    if (!serialiser.FromJson(std::string_view(text), error)) return Fail(error);
    nlohmann::json fields = nlohmann::json::array();
    // Names and values are parallel lists: entry i of one belongs to entry i of the other.
    for (size_t i = 0; i < serialiser.SerializedFieldNameInfos.size(); ++i) {
        const auto& key = serialiser.SerializedFieldNameInfos[i];
        const auto& v = *serialiser.SerializedFieldValues[i];
        // The type is what follows the first '+' in the key: "speed+Single" gives "Single", so the
        // float is read. In a key without '+', npos + 1 wraps to 0 and the whole key is taken as
        // the type. A type not named below is shown through its unityValue.
        const std::string type = key.substr(key.find('+') + 1);
        nlohmann::json value;
        if (type == "Single")
            value = v.baseValue.floatValue();
        else if (type == "Int32")
            value = v.baseValue.intValue();
        else if (type == "Boolean")
            value = v.baseValue.boolValue();
        else if (type == "String")
            value = v.stringValue;
        else
            value = v.unityValue.values;
        fields.push_back({{"key", key}, {"value", value}});
    }
    std::cout << nlohmann::json{{"FullTypeName", serialiser.FullTypeName}, {"fields", fields}}.dump() << "\n";
    return 0;
}

int RunScript(const std::vector<std::string>& args) {
    // Without arguments the command is an empty string, which matches no handler and so ends at
    // the usage text.
    const std::string command = args.empty() ? "" : args[0];
    if (command == "pack") return Pack(args);
    if (command == "check") return Check(args);
    if (command == "keygen") return Keygen(args);
    if (command == "fields") return Fields(args);
    std::cerr << "usage: tamsel-tool " << kUsage << "\n";
    return 2;
}

const tamsel::tool::ToolCommand kScript{"script", kUsage, RunScript};

}  // namespace
