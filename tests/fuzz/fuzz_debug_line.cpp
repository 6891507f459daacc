// Fuzz target for what the debug socket reads: the byte stream cut into lines with a cap
// (DebugLineSplitter), and each line read as a call or a result (ReadSocketDebugLine). The
// first byte gives the cap (1 to 64), the second the size of the received chunks (1 to 32);
// the rest is the stream. The lines must be those of a plain cut at "\n" (a "\r" before it
// dropped), a line over the cap reported once instead; a call or result read from a line
// must write as JSON and read back the same. Seeds: calls, results, both, neither, broken
// JSON, long lines and CRLF endings.
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/SocketDebugStruct.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

using Tamsel::NetConnectionForDebug::DebugLineSplitter;
using Tamsel::NetConnectionForDebug::ReadSocketDebugLine;
using Tamsel::NetConnectionForDebug::SocketDebugLine;
using Tamsel::NetConnectionForDebug::ToJsonLine;

void Broken(const char* what, const std::string& detail = "") {
    tamsel::fuzz::Broken("debug_line", what, detail.c_str());
}

std::string WithoutCarriageReturn(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// What the splitter must give: each segment up to "\n" (none: over the cap), and the last,
// unterminated one when it is not empty.
std::vector<std::optional<std::string>> PlainCut(std::string_view stream, size_t cap) {
    std::vector<std::optional<std::string>> out;
    size_t start = 0;
    for (size_t end; (end = stream.find('\n', start)) != std::string_view::npos; start = end + 1) {
        const std::string_view segment = stream.substr(start, end - start);
        if (segment.size() > cap) {
            out.emplace_back();
        } else {
            out.emplace_back(WithoutCarriageReturn(std::string(segment)));
        }
    }
    const std::string_view rest = stream.substr(start);
    if (rest.size() > cap) {
        out.emplace_back();
    } else if (!rest.empty()) {
        out.emplace_back(WithoutCarriageReturn(std::string(rest)));
    }
    return out;
}

void CheckRoundTrip(const std::string& line) {
    SocketDebugLine read;
    try {
        read = ReadSocketDebugLine(line);
    } catch (const std::exception&) {
        return;  // unreadable: the client logs it and goes on
    }
    try {
        if (read.kind == SocketDebugLine::Kind::Call) {
            const auto again = ReadSocketDebugLine(ToJsonLine(read.call));
            if (again.kind != SocketDebugLine::Kind::Call || again.call.id != read.call.id ||
                again.call.method != read.call.method || again.call.parameters != read.call.parameters) {
                Broken("a call does not read back as written", line);
            }
        } else if (read.kind == SocketDebugLine::Kind::Result) {
            const auto again = ReadSocketDebugLine(ToJsonLine(read.result));
            if (again.kind != SocketDebugLine::Kind::Result || again.result.id != read.result.id ||
                again.result.result != read.result.result || again.result.error != read.result.error ||
                again.result.code != read.result.code) {
                Broken("a result does not read back as written", line);
            }
        }
    } catch (const std::exception& e) {
        Broken("a message read from a line cannot be written and read again", e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t cap = 1 + data[0] % 64;
    const size_t chunk = 1 + data[1] % 32;
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    DebugLineSplitter splitter(cap);
    std::vector<std::optional<std::string>> got;
    std::string line;
    const auto takeAll = [&] {
        for (;;) {
            const auto next = splitter.Take(line);
            if (next == DebugLineSplitter::Next::None) return;
            if (next == DebugLineSplitter::Next::TooLong) {
                got.emplace_back();
            } else {
                got.emplace_back(line);
            }
        }
    };
    for (size_t at = 0; at < stream.size(); at += chunk) {
        splitter.Feed(stream.substr(at, chunk));
        takeAll();
    }
    if (splitter.TakeRest(line)) got.emplace_back(line);
    if (got != PlainCut(stream, cap)) Broken("the lines differ from a plain cut at line breaks");

    for (const auto& l : got) {
        if (l && l->size() > cap) Broken("a line over the cap was kept");
        if (l) CheckRoundTrip(*l);
    }
    // The whole stream read as one line too, as a peer's message of any length would be.
    CheckRoundTrip(std::string(stream));
    return 0;
}
