// tamsel-tool channel-config: the channel configuration file "AppChannelConfig.txt" under
// the build's channel-configuration key, from its JSON object and back. A file under
// another key is made with tamsel-tool tea encrypt --key.
#include <iostream>
#include <string>
#include <vector>

#include "shell/config/ChannelConfigFile.h"
#include "shell/config/ChannelConfigKey.h"
#include "tools/tamsel-tool/StdStreams.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

constexpr const char* kUsage =
    "channel-config write             JSON object on stdin -> AppChannelConfig.txt (build's key) on stdout\n"
    "  channel-config read              AppChannelConfig.txt on stdin -> its JSON object on stdout";

int Fail(const std::string& command, const std::string& message) {
    std::cerr << "tamsel-tool channel-config " << command << ": " << message << "\n";
    return 1;
}

int Write(const std::vector<uint8_t>& input) {
    // The last argument turns off exceptions: bad text, or an empty input, gives a discarded
    // value, which is tested first because it is not an object either.
    const auto object = nlohmann::ordered_json::parse(input.begin(), input.end(), nullptr, false);
    if (object.is_discarded()) return Fail("write", "standard input is not JSON");
    // Valid JSON of another kind is named in the message, so [1] is reported as an array.
    if (!object.is_object())
        return Fail("write", std::string("standard input is not a JSON object but ") + object.type_name());
    // The encoded file is bytes, so it goes out through the call that also checks the flush; a
    // full disk or closed pipe then gives exit code 1.
    if (!WriteStdoutBytes(Tamsel::EncodeChannelConfig(object, Tamsel::ChannelConfigKey()))) {
        return Fail("write", "cannot write standard output");
    }
    return 0;
}

int Read(const std::vector<uint8_t>& input) {
    // Takes the same key as Write, so a file made under another key is not what it expects.
    const Tamsel::ChannelConfigText file = Tamsel::DecodeChannelConfig(input, Tamsel::ChannelConfigKey());
    if (!file.object) return Fail("read", file.error);
    std::cout << file.object->dump(2) << "\n";
    return 0;
}

int RunChannelConfig(const std::vector<std::string>& args) {
    // Checked before standard input is touched, so a wrong command does not wait for data. Wrong
    // usage returns 2, a failed command 1.
    if (args.size() != 1 || (args[0] != "write" && args[0] != "read")) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    const auto input = ReadStdinBytes();
    if (!input) return Fail(args[0], "cannot read standard input");
    return args[0] == "write" ? Write(*input) : Read(*input);
}

const ToolCommand kChannelConfig{"channel-config", kUsage, RunChannelConfig};

}  // namespace
}  // namespace tamsel::tool
