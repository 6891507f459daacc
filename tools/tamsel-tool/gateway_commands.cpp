// tamsel-tool gateway call ...: one gateway call by hand, through the module's own gateway
// channel and frame loop, against a real gateway.
#include <charconv>
#include <chrono>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/HttpTarsChannel.h"
#include "net/HttpTarsDefine.h"
#include "platform/engine/Engine.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Json.h"
#include "platform/web/WebClient.h"
#include "protocol/Registry.h"
#include "tools/tamsel-tool/ToolCommand.h"

namespace tamsel::tool {
namespace {

using Tamsel::HttpError;
using Tamsel::HttpTars;
using Tamsel::HttpTarsDefine;
using Tamsel::RecordClass;

// Makes one gateway call from the command line and prints the outcome as a line of JSON.
// ParseOptions splits options from the three positional words, and Call resolves these, reads the
// request and sends it through the channel. The answer comes through callbacks, so Call steps the
// engine in a loop until one of them has stored a text or an error. A reply gives exit 0 whatever
// its errorCode; exit 1 means that no reply came or the input was bad, and 2 a bad command line.
constexpr const char* kUsage =
    "gateway call --url URL [--ca FILE] [--timeout S] FUNC REQ RSP\n"
    "      JSON of record REQ on stdin -> one call of FUNC (an HttpTarsDefine name or number) expecting RSP\n"
    "      (HttpEmptyTars for none); prints {\"func\",\"errorCode\",\"rsp\"}, or {\"error\",\"code\"} and exit 1\n"
    "      when no reply came; log lines on stderr";

int Fail(const std::string& message, int code = 1) {
    std::cerr << "tamsel-tool gateway call: " << message << "\n";
    return code;
}

// The whole text must be a number in the range of int; "30s" gives none, since the parse stops at
// the s. Negative numbers pass, so the caller checks the range.
std::optional<int> ParseInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct CallOptions {
    std::string url;
    std::string caFile;
    int timeout = 30;
    // FUNC, REQ and RSP in that order; Call reads them by index.
    std::vector<std::string> positional;
};

// Fills the options; returns an error text for a bad command line.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, CallOptions& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        // The reference stays bound to the option's own text when ++i moves on to the value.
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--url" && hasValue) {
            out.url = args[++i];
        } else if (a == "--ca" && hasValue) {
            out.caFile = args[++i];
        } else if (a == "--timeout" && hasValue) {
            const auto seconds = ParseInt(args[++i]);
            if (!seconds || *seconds <= 0) return "--timeout takes a whole number of seconds above 0";
            out.timeout = *seconds;
        } else if (a.rfind("--", 0) == 0) {
            // A known option in last place without its value also ends here, because hasValue is
            // false. Words with a single dash are taken as positional.
            return "unknown option " + a;
        } else {
            out.positional.push_back(a);
        }
    }
    // Call indexes positional 0 to 2 without a check of its own and relies on the count being
    // tested here.
    if (out.url.empty() || out.positional.size() != 3) return std::string("usage: tamsel-tool ") + kUsage;
    return std::nullopt;
}

std::string ReplyJson(const HttpTars& call) {
    std::string out;
    tars::JsonWriter w(out);
    w.BeginObject();
    w.Key("func");
    w.String(call.funcName);
    w.Key("errorCode");
    w.Int(call.errorCode());
    w.Key("rsp");
    // A call without a response record still gets the rsp key, with null, so the output has the
    // same three keys each time.
    if (call.rspTars) {
        call.rspTars->WriteJson(w);
    } else {
        w.Null();
    }
    w.EndObject();
    return out;
}

std::string ErrorJson(const HttpError& error) {
    std::string out;
    tars::JsonWriter w(out);
    w.BeginObject();
    w.Key("error");
    w.String(error.Message);
    w.Key("code");
    w.Int(error.Code);
    w.EndObject();
    return out;
}

int Call(const CallOptions& options) {
    const std::string& funcText = options.positional[0];
    // The name is tried first and a plain number second, so an id without a name can be called as
    // well. Text that is neither gives none.
    const std::optional<int> funcId =
        HttpTarsDefine::Parse(funcText) ? HttpTarsDefine::Parse(funcText) : ParseInt(funcText);
    if (!funcId) return Fail("no gateway function named " + funcText, 2);
    // Both record names are resolved before standard input is read, so a misspelt name fails at
    // once with 2, while bad JSON gives 1.
    auto request = protocol::CreateRecord(options.positional[1]);
    if (!request) return Fail("no record named " + options.positional[1], 2);
    const RecordClass rspType = RecordClass::Named(options.positional[2]);
    if (rspType.IsNone()) return Fail("no record named " + options.positional[2], 2);
    try {
        tars::FromJson(std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()),
                       *request);
    } catch (const tars::JsonError& e) {
        return Fail(e.what());
    }

    // Declared before the channel, so it is destroyed after it.
    Tamsel::Engine::Engine engine;
    // The web client is one shared instance, so the CA file has to be set before the call is sent.
    if (!options.caFile.empty()) Tamsel::Web::WebClient::Instance().SetCaFile(options.caFile);
    Tamsel::HttpTarsChannel channel(nullptr, options.url, "tamselui");
    channel.Timeout = options.timeout;
    auto call = std::make_shared<HttpTars>(*funcId, request, rspType, "");
    // Exactly one of these is expected to be filled by the handlers below, which hold them by
    // reference; both must therefore outlive the frame loop. The reply is turned into text inside
    // the handler, so the call object is not needed later.
    std::optional<std::string> reply;
    std::optional<HttpError> failure;
    channel.Send(
        call, [&](const std::shared_ptr<HttpTars>& c) { reply = ReplyJson(*c); },
        [&](const HttpError& e) { failure = e; });

    // The frame loop at 30 frames per second until one of the handlers has run; the
    // channel's time-out ends every call, the deadline only guards against a fault.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeout + 10);
    // Tested before the first step, so a handler that has already run inside Send ends the wait at
    // once.
    while (!reply && !failure) {
        if (std::chrono::steady_clock::now() > deadline) return Fail("no reply and no failure before the deadline");
        engine.Step(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (failure) {
        // A failed call is also reported as JSON on standard output, so a script can parse either
        // outcome and tell them apart by the exit code.
        std::cout << ErrorJson(*failure) << "\n";
        return 1;
    }
    std::cout << *reply << "\n";
    return 0;
}

int RunGateway(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "call") return Fail(std::string("usage: tamsel-tool ") + kUsage, 2);
    CallOptions options;
    // Options start after the word "call". An error text means that the options are incomplete, so
    // Call is not reached.
    if (auto error = ParseOptions({args.begin() + 1, args.end()}, options)) return Fail(*error, 2);
    return Call(options);
}

const ToolCommand kGateway{"gateway", kUsage, RunGateway};

}  // namespace
}  // namespace tamsel::tool
