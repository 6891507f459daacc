// tamsel-tool frame ...: the long-connection frames, for developers and tests.
#include <iostream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "bridge/CallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "bridge/TamselPackConvter.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/host/Base64.h"
#include "platform/host/InProcessHost.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/Json.h"
#include "protocol/Registry.h"
#include "protocol/shared/Identity.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

using Tamsel::TamselPackConvter;

// Converts between the JSON form of a record and the hex of its frame, using the module's own
// framing. Wrap fills a record by name, prepares the process-wide state that the framing reads and
// prints the frame; Unwrap reads a frame and prints its head fields with the record. That state
// (sequence counter, current network manager, console sink) has to be in place before the framing
// is called. When the framing itself refuses, its own error line is the message and the tool only
// returns 1.
constexpr const char* kUsage =
    "frame wrap NAME [--seq N] [--tid JSON]  JSON form of record NAME on stdin -> hex of its frame\n"
    "                                          (--seq: the counter's last value; --tid: the sender's PlenthId)\n"
    "  frame unwrap                            hex of a frame on stdin -> "
    "{\"packet\",\"app\",\"sequence\",\"record\",\"value\"}";

std::string ReadStdin() {
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
}

int Fail(const std::string& command, const std::string& message) {
    std::cerr << "tamsel-tool frame " << command << ": " << message << "\n";
    return 1;
}

// The framing's own error lines go to standard error as they are; nothing else is printed.
void ErrorLinesToStderr() {
    // The sink is process-wide and stays set until exit. Lines of other log types are dropped.
    Tamsel::Engine::Console::SetSink([](Tamsel::Engine::LogType type, const std::string& text) {
        if (type == Tamsel::Engine::LogType::Error) std::cerr << text << "\n";
    });
}

// A network manager whose host answers getPlenthId with one identity.
class ToolNetMgr final : public Tamsel::INetMgr {
public:
    // The order matters: the host class is registered and the host made current before the channel
    // is created, and the manager is published last, when channel_ is ready to be handed out.
    explicit ToolNetMgr(const PlenthId& id) {
        auto host = std::make_shared<Tamsel::Java::InProcessHost>();
        auto object = std::make_shared<Tamsel::Java::ScriptedObject>(Tamsel::CallNativeChannel::kHostClass);
        // The identity is encoded without an outer wrapping and then as Base64 text, because the
        // scripted answer is a string value.
        object->Answer("getPlenthId", Tamsel::Java::JavaValue::String(Tamsel::Base64::Encode(tars::EncodeBare(id))));
        // The factory hands out the same scripted object each time, and the captured pointer keeps
        // it alive as long as the host holds the factory.
        host->RegisterClass(Tamsel::CallNativeChannel::kHostClass, [object] { return object; });
        Tamsel::Java::HostBridge::SetCurrent(host);
        channel_ = std::make_unique<Tamsel::CallNativeChannel>(this);
        Tamsel::INetMgr::SetExisting(this);
    }
    // Takes back the published pointer, which would otherwise dangle. The host set in the
    // constructor stays current.
    ~ToolNetMgr() override { Tamsel::INetMgr::SetExisting(nullptr); }
    std::shared_ptr<UserBase> GetTemporaryUserBase() override { return nullptr; }
    void Receive(const std::shared_ptr<TarsStruct>&) override {}
    Tamsel::ICallNativeChannel& GetNativeCaller() override { return *channel_; }
    Tamsel::ITamselMessageChannel& GetCSharpRecvier() override { throw std::logic_error("the tool receives nothing"); }

private:
    std::unique_ptr<Tamsel::CallNativeChannel> channel_;
};

int Wrap(const std::vector<std::string>& args) {
    if (args.empty()) return Fail("wrap", "give the record name");
    // Looked up before the options and standard input are read, so a wrong name fails at once
    // without waiting for input.
    auto record = protocol::CreateRecord(args[0]);
    if (!record) return Fail("wrap", "no record named " + args[0]);
    std::optional<int32_t> sequence;
    std::optional<std::string> tid;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--seq" && i + 1 < args.size()) {
            try {
                // After ++i, args[i] is the value. stoll stops at the first character that is no
                // digit, so "12x" gives used = 2 against a size of 3 and is refused. 2147483648
                // fits long long but not int32_t and is refused too. The throw leads into the same
                // catch as stoll's own errors, so one message serves them all.
                size_t used = 0;
                const long long n = std::stoll(args[++i], &used);
                if (used != args[i].size() || n < std::numeric_limits<int32_t>::min() ||
                    n > std::numeric_limits<int32_t>::max())
                    throw std::out_of_range("");
                sequence = static_cast<int32_t>(n);
            } catch (const std::exception&) {
                return Fail("wrap", "--seq takes a 32-bit integer");
            }
        } else if (args[i] == "--tid" && i + 1 < args.size()) {
            tid = args[++i];
        } else {
            return Fail("wrap", "unknown option " + args[i]);
        }
    }
    // Declared outside the try block so that the manager lives until the framing call below is
    // done; its destructor clears the global pointer on return.
    std::unique_ptr<ToolNetMgr> netMgr;
    try {
        // The record comes from standard input and the identity from the option text; a JSON error
        // in either ends in the same catch.
        tars::FromJson(ReadStdin(), *record);
        if (tid) {
            PlenthId id;
            tars::FromJson(*tid, id);
            netMgr = std::make_unique<ToolNetMgr>(id);
        }
    } catch (const tars::JsonError& e) {
        return Fail("wrap", e.what());
    }
    // Set only on request; otherwise the counter keeps its starting value.
    if (sequence) TamselPackConvter::sSequence = *sequence;
    // Has to come before the framing call: an empty frame returns 1 with no message from the tool,
    // so the sink is what shows the reason.
    ErrorLinesToStderr();
    const std::vector<uint8_t> frame = TamselPackConvter::Wrap(*record);
    if (frame.empty()) return 1;  // the framing's line has said why
    std::cout << tars::ToHex(frame) << "\n";
    return 0;
}

int Unwrap() {
    const auto bytes = tars::FromHex(ReadStdin());
    if (!bytes) return Fail("unwrap", "input is not hexadecimal text");
    ErrorLinesToStderr();
    try {
        // The head is read on its own because packet, app and sequence are printed from it, while
        // the second call supplies the record. Both are inside the try, as a bad frame may throw
        // from either.
        const auto head = TamselPackConvter::ReadHead(*bytes);
        const auto unwrapped = TamselPackConvter::Unwrap(*bytes);
        if (!unwrapped) return 1;  // the framing's line has said why
        std::string out;
        tars::JsonWriter w(out);
        w.BeginObject();
        w.Key("packet");
        w.Int(head.uri);
        w.Key("app");
        w.Int(head.app);
        w.Key("sequence");
        w.Int(head.sequence);
        w.Key("record");
        w.String(unwrapped->record->Info()->name);
        w.Key("value");
        // ToJson already gives finished JSON, so it goes in raw; String would quote it as text.
        w.Raw(tars::ToJson(*unwrapped->record));
        w.EndObject();
        std::cout << out << "\n";
        return 0;
    } catch (const tars::DecodeError& e) {
        // The offset tells how far the body could be read, which helps to find the field that does
        // not fit the record.
        return Fail("unwrap",
                    std::string("the body does not read at byte ") + std::to_string(e.offset()) + ": " + e.what());
    } catch (const std::invalid_argument& e) {
        return Fail("unwrap", e.what());
    }
}

int Run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::cerr << "usage: tamsel-tool " << kUsage << "\n";
        return 2;
    }
    // The framing logs through the module's log helper; its lines reach only the console.
    Tamsel::Common::UnityLogHelper::nativeLogCallback = nullptr;
    // The command word is dropped, so the record name is the first argument that Wrap sees.
    if (args[0] == "wrap") return Wrap({args.begin() + 1, args.end()});
    if (args[0] == "unwrap") return Unwrap();
    return Fail(args[0], "unknown command");
}

const ToolCommand kFrame{"frame", kUsage, Run};

}  // namespace
}  // namespace tamsel::tool
