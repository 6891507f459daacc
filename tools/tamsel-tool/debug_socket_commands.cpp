// tamsel-tool debug-socket ...: the debug socket's JSON lines. `parse` reads lines as the
// client does and writes each call or result in the form the client writes; `send` sends
// calls to a debugging peer through the module's own client and prints what comes back.
#include <charconv>
#include <chrono>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "net/SocketDebugStruct.h"
#include "net/SocketForDebug.h"
#include "platform/engine/Console.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

using Tamsel::NetConnectionForDebug::DebugLineSplitter;
using Tamsel::NetConnectionForDebug::ReadSocketDebugLine;
using Tamsel::NetConnectionForDebug::SocketDebugCall;
using Tamsel::NetConnectionForDebug::SocketDebugLine;
using Tamsel::NetConnectionForDebug::SocketForDebug;
using Tamsel::NetConnectionForDebug::ToJsonLine;

// Turns debug socket lines into typed calls and results and back, either offline (parse) or over a
// live connection (send). Both commands read all of standard input, cut it with Lines and check
// each piece with Refusal, so they accept lines by the same reader. Send then connects, sends the
// calls and polls the client until the results are in or the time is up. Errors go through Fail,
// which prints to standard error and gives the exit code.
constexpr const char* kUsage =
    "debug-socket parse [--max-line BYTES]\n"
    "      debug socket lines on stdin -> each call or result as the client writes it, one a line;\n"
    "      exit 1 at the first line the client would not keep (not JSON, neither call nor result, too long)\n"
    "  debug-socket send --addr IPV4 --port PORT [--wait S]\n"
    "      calls as JSON lines on stdin (\"method\", \"parameters\"; \"id\" given or numbered from 1) -> sent to\n"
    "      the peer; every call and result it sends back within S seconds (5), one a line; exit 1 when the\n"
    "      connect fails or a call got no result";

// The default code 1 is for failed work; callers pass 2 for a bad command line.
int Fail(const std::string& command, const std::string& message, int code = 1) {
    std::cerr << "tamsel-tool debug-socket " << command << ": " << message << "\n";
    return code;
}

// The whole text must be a number: for "12x" the parse stops at the x, end is not the end of the
// text, and the result is none. Empty text, a leading space or plus sign, and values outside int
// also give none. A minus sign is accepted, so callers check the range themselves.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Stream buffer iterators skip no white space, so line ends reach the splitter as they were typed.
std::string ReadStdin() { return {std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()}; }

// The stdin lines in order; a line over the cap is an error text instead.
std::vector<std::optional<std::string>> Lines(const std::string& input, size_t cap) {
    DebugLineSplitter splitter(cap);
    splitter.Feed(input);
    std::vector<std::optional<std::string>> out;
    std::string line;
    // Take is called until it answers None. An answer that is neither None nor Line stands for a
    // line over the cap.
    for (DebugLineSplitter::Next next; (next = splitter.Take(line)) != DebugLineSplitter::Next::None;) {
        if (next == DebugLineSplitter::Next::Line) {
            out.emplace_back(line);
        } else {
            // The empty optional holds the place of the long line, so index + 1 stays the line
            // number in messages. It differs from an empty line, which is a present but empty
            // string.
            out.emplace_back();
        }
    }
    // Asked only after the loop has drained the splitter, so an unfinished last line lands behind
    // the others.
    if (splitter.TakeRest(line)) out.emplace_back(line);
    return out;
}

// The reason the client would not keep this line, or none for a call or a result.
std::optional<std::string> Refusal(const std::string& line, SocketDebugLine& read) {
    try {
        // The reader reports bad input by throwing; the catch turns that into a plain text, so
        // callers have a single kind of refusal to handle.
        read = ReadSocketDebugLine(line);
    } catch (const std::exception& e) {
        return std::string("SocketReader Exception:") + e.what();
    }
    // Empty and Neither are refused here because Parse writes whatever is not a Call as a result.
    if (read.kind == SocketDebugLine::Kind::Empty) return std::string("an empty line");
    if (read.kind == SocketDebugLine::Kind::Neither) return "不包含 method 也不包含 result = " + line;
    return std::nullopt;
}

int Parse(const std::vector<std::string>& args) {
    size_t cap = SocketForDebug::kDefaultMaxLineBytes;
    for (size_t i = 0; i < args.size(); ++i) {
        // ++i runs only when a value follows the option, so a last "--max-line" gives none and
        // ends in the usage text, as does a value of 0 or less.
        const auto bytes = args[i] == "--max-line" && i + 1 < args.size() ? ParseInt(args[++i]) : std::nullopt;
        if (!bytes || *bytes <= 0) return Fail("parse", std::string("usage: tamsel-tool ") + kUsage, 2);
        cap = static_cast<size_t>(*bytes);
    }
    const auto lines = Lines(ReadStdin(), cap);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // Tested before the optional is read. The command stops at the first bad line, but the
        // output of the lines before it has already been written.
        if (!lines[i]) return Fail("parse", where + "longer than " + std::to_string(cap) + " bytes");
        SocketDebugLine read;
        if (auto why = Refusal(*lines[i], read)) return Fail("parse", where + *why);
        std::cout << (read.kind == SocketDebugLine::Kind::Call ? ToJsonLine(read.call) : ToJsonLine(read.result))
                  << "\n";
    }
    return 0;
}

struct SendOptions {
    std::string address;
    // -1 marks a port that was not given; 0 cannot serve for that, as the option accepts it.
    int port = -1;
    int waitSeconds = 5;
};

// Returns an error text, or none when the options are complete. After an error, out may be partly
// filled and must not be used.
std::optional<std::string> ParseSendOptions(const std::vector<std::string>& args, SendOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--addr" && hasValue) {
            out.address = args[++i];
        } else if (args[i] == "--port" && hasValue) {
            const auto port = ParseInt(args[++i]);
            if (!port || *port < 0 || *port > 65535) return "--port takes a number from 0 to 65535";
            out.port = *port;
        } else if (args[i] == "--wait" && hasValue) {
            const auto seconds = ParseInt(args[++i]);
            if (!seconds || *seconds < 0) return "--wait takes a whole number of seconds";
            out.waitSeconds = *seconds;
        } else {
            return std::string("usage: tamsel-tool ") + kUsage;
        }
    }
    // Address and port have no usable default, so both must have been given; the wait falls back
    // to 5 seconds.
    if (out.address.empty() || out.port < 0) return std::string("usage: tamsel-tool ") + kUsage;
    return std::nullopt;
}

int Send(const std::vector<std::string>& args) {
    SendOptions options;
    if (auto error = ParseSendOptions(args, options)) return Fail("send", *error, 2);
    std::vector<SocketDebugCall> calls;
    const auto lines = Lines(ReadStdin(), SocketForDebug::kDefaultMaxLineBytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        if (!lines[i]) return Fail("send", where + "too long");
        SocketDebugLine read;
        // Skipped before Refusal, which would reject an empty line. The index still counts it, so
        // later messages name the right line.
        if (lines[i]->empty()) continue;
        if (auto why = Refusal(*lines[i], read)) return Fail("send", where + *why);
        if (read.kind != SocketDebugLine::Kind::Call) return Fail("send", where + "a result, not a call");
        // Calls are only collected here. The connection is opened after the last line has passed,
        // so one bad line means that nothing is sent.
        calls.push_back(read.call);
    }

    // The client's console lines go to stderr, as the default console does.
    SocketForDebug client(0, options.address, options.port);
    // The connect gets five seconds more than the wait: 10 by default, and still 5 with --wait 0.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.waitSeconds + 5);
    while (!client.IsConnected() && !client.IsClosed() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The loop above ends on a connection, a close or the deadline, so the state is asked again. A
    // connection that has already closed counts as none.
    if (!client.IsConnected() || client.IsClosed()) {
        return Fail("send", "no connection to " + options.address + ":" + std::to_string(options.port));
    }

    // Ids still without a result. Being a set, it holds two calls with the same id once, and one
    // result clears both.
    std::set<std::string> waiting;
    for (auto& call : calls) {
        // The id must be settled before the call is recorded and sent, as results are matched by
        // it.
        if (call.id.empty()) call.id = std::to_string(client.NextSendId());
        waiting.insert(call.id);
        client.Send(std::make_shared<SocketDebugCall>(call));
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(options.waitSeconds);
    // With calls sent, the loop ends as soon as each id has its result. With none, waiting is
    // empty from the start, so the second test keeps the loop listening for the full time. Two
    // calls answered after one second end it then; empty input listens for all 5 seconds.
    while (std::chrono::steady_clock::now() < end && !(waiting.empty() && !calls.empty())) {
        for (const auto& call : client.TakeEvents()) std::cout << ToJsonLine(call) << "\n";
        for (const auto& result : client.TakeResponses()) {
            // Erasing an id that is not in the set does nothing, so an unasked result is still
            // printed and disturbs no count.
            waiting.erase(result.id);
            std::cout << ToJsonLine(result) << "\n";
        }
        std::cout.flush();
        // Checked after the queues are emptied, so what came in before the close is printed.
        if (client.IsClosed()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    client.Close();
    // One more pass picks up what arrived after the last round, and it may still clear ids. With
    // --wait 0 the loop body never runs and this pass is the only one.
    for (const auto& call : client.TakeEvents()) std::cout << ToJsonLine(call) << "\n";
    for (const auto& result : client.TakeResponses()) {
        waiting.erase(result.id);
        std::cout << ToJsonLine(result) << "\n";
    }
    if (!waiting.empty()) return Fail("send", std::to_string(waiting.size()) + " call(s) got no result");
    return 0;
}

int RunDebugSocket(const std::vector<std::string>& args) {
    // The command word is cut off, so Parse and Send see only their own options, from index 0.
    if (!args.empty() && args[0] == "parse") return Parse({args.begin() + 1, args.end()});
    if (!args.empty() && args[0] == "send") return Send({args.begin() + 1, args.end()});
    return Fail(args.empty() ? "" : args[0], std::string("usage: tamsel-tool ") + kUsage, 2);
}

const ToolCommand kDebugSocket{"debug-socket", kUsage, RunDebugSocket};

}  // namespace
}  // namespace tamsel::tool
