// tamsel-tool tea: the TEA byte form from standard input to standard output, as the
// content build uses it for the channel configuration and the script assembly.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "core/cipher/TEA.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace {

// Encrypts or decrypts the whole of standard input under a key from the command line. RunTea takes
// the direction from the first argument, has FindKey check the remaining ones, reads the input to
// its end, runs the cipher and writes the result. Messages go to standard error, so standard
// output carries only the result bytes, and none of them before the cipher has returned. The exit
// status is 2 for a usage error, 1 when reading, the cipher's argument check or writing fails, and
// 0 otherwise.
constexpr const char* kUsage =
    "tea encrypt --key KEY | tea decrypt --key KEY   reads bytes on stdin -> the TEA byte form and back, on stdout "
    "(binary)";

// A count of 0 from fread means the end or a read error alike, so the caller has to ask ferror
// which it was.
std::vector<uint8_t> ReadAll(std::FILE* in) {
    std::vector<uint8_t> data;
    uint8_t chunk[1 << 16];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.insert(data.end(), chunk, chunk + got);
    return data;
}

// The key after "--key" or in "--key=KEY"; an empty key is a valid key. Prints the one line
// of a usage error and returns nothing otherwise.
std::optional<std::string> FindKey(const std::vector<std::string>& args) {
    // Stays without a value until a key is seen, which tells a missing key from an empty one such
    // as "--key=". A repeated option replaces the earlier key.
    std::optional<std::string> key;
    // Starts behind the command word; RunTea has already made sure that args[0] exists.
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--key" && i + 1 < args.size()) {
            key = args[++i];
        } else if (args[i].rfind("--key=", 0) == 0) {
            key = args[i].substr(6);
        } else if (args[i] == "--key") {
            // Reached only when --key is the last argument, since the first branch takes whatever
            // follows it as the key.
            std::cerr << "tamsel-tool tea: --key needs a value (--key KEY or --key=KEY)\n";
            return std::nullopt;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            std::cerr << "tamsel-tool tea: unknown option " << args[i] << " (usage: tamsel-tool " << kUsage << ")\n";
            return std::nullopt;
        } else {
            std::cerr << "tamsel-tool tea: unexpected argument " << args[i]
                      << ": the command reads standard input (tamsel-tool tea " << args[0] << " --key KEY < FILE)\n";
            return std::nullopt;
        }
    }
    if (!key) std::cerr << "tamsel-tool tea: give the key with --key KEY\n";
    return key;
}

int RunTea(const std::vector<std::string>& args) {
    const bool encrypt = !args.empty() && args[0] == "encrypt";
    const bool decrypt = !args.empty() && args[0] == "decrypt";
    if (!encrypt && !decrypt) {
        std::cerr << "tamsel-tool tea: " << (args.empty() ? "give a command" : "unknown command " + args[0])
                  << " (usage: tamsel-tool " << kUsage << ")\n";
        return 2;
    }
    const std::optional<std::string> key = FindKey(args);
    if (!key) return 2;
    const std::vector<uint8_t> input = ReadAll(stdin);
    if (std::ferror(stdin)) {
        std::cerr << "tamsel-tool tea: cannot read standard input\n";
        return 1;
    }
    std::vector<uint8_t> output;
    try {
        const TEA::TEA tea;
        output = encrypt ? tea.Encrypt(input, *key) : tea.Decrypt(input, *key);
    } catch (const Tamsel::Common::ArgumentException& error) {
        std::cerr << "tamsel-tool tea: " << error.what() << "\n";
        return 1;
    }
    // The flush belongs to the check: buffered bytes can still fail to reach the output after
    // fwrite has accepted them.
    if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
        std::cerr << "tamsel-tool tea: cannot write standard output\n";
        return 1;
    }
    return 0;
}

const tamsel::tool::ToolCommand kTea{"tea", kUsage, RunTea};

}  // namespace
