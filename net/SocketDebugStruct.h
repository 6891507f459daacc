// The messages of the debug socket and their line form: one JSON object per line, ended by a
// line break. Calls have "id", "method" and "parameters" (an array of texts); results have
// "id", "result", "error" and "code".
//
//   {"id":"1","method":"GetSceneName","parameters":["main"]}
//   {"id":"1","result":"Room","error":"","code":0}
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tamsel::NetConnectionForDebug {

struct SocketDebugStruct {
    std::string id;
};

struct SocketDebugCall : SocketDebugStruct {
    std::string method;
    std::vector<std::string> parameters;
};

struct SocketDebugResult : SocketDebugStruct {
    std::string result;
    std::string error;
    int code = 0;
};

// One received line as the client reads it. A line with "method" is a call (also when it has
// "result" too); else one with "result" is a result; else it is neither.
struct SocketDebugLine {
    enum class Kind { Empty, Call, Result, Neither };
    Kind kind = Kind::Empty;
    SocketDebugCall call;
    SocketDebugResult result;
};

// Reads one line (without its line break). A line that is not JSON, or whose members have
// the wrong types (texts must be texts or null, "code" an int32, "parameters" an array of
// texts or null), throws std::exception with the reason. Missing members keep their defaults.
SocketDebugLine ReadSocketDebugLine(std::string_view line);

// The JSON text of a message, members in the order above, without the line break. Texts that
// are not UTF-8 throw std::exception.
std::string ToJsonLine(const SocketDebugCall& call);
std::string ToJsonLine(const SocketDebugResult& result);

// Cuts a received byte stream into lines at "\n" (a "\r" before it is dropped). A line longer
// than the cap is not kept: Take reports it once as TooLong, and its bytes up to its line
// break are skipped, so the line after it reads normally. Memory stays within the cap plus
// one received chunk.
class DebugLineSplitter {
public:
    enum class Next { Line, TooLong, None };

    explicit DebugLineSplitter(size_t maxLineBytes) : maxLineBytes_(maxLineBytes) {}

    size_t maxLineBytes() const { return maxLineBytes_; }
    // Takes received bytes.
    void Feed(std::string_view bytes);
    // The next complete line, a line over the cap, or None until more bytes come.
    Next Take(std::string& line);
    // At the end of the stream: the unterminated rest (within the cap) as a last line.
    bool TakeRest(std::string& line);

private:
    size_t maxLineBytes_;
    std::string buffer_;
    size_t start_ = 0;    // first byte of the line being read
    size_t scanned_ = 0;  // bytes before this have no line break after start_
    bool skipping_ = false;
};

}  // namespace Tamsel::NetConnectionForDebug
