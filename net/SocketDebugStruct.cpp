/*
 * Turns the debug socket's bytes into messages and messages into lines. Received bytes go to Feed,
 * Take is then called until it returns None, and TakeRest picks up what is left when the stream
 * ends. Each line can then go to ReadSocketDebugLine; ToJsonLine is the way back. Between calls
 * the splitter keeps the unread bytes, its two offsets and whether it is inside an overlong line.
 */
#include "net/SocketDebugStruct.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/tars/Json.h"

namespace Tamsel::NetConnectionForDebug {
namespace {

namespace json = tamsel::tars;

// A text member: missing or null is "".
std::string Text(const nlohmann::json& object, const char* name) {
    const nlohmann::json* value = json::JsonMember(object, name);
    return value == nullptr || value->is_null() ? std::string() : json::JsonString(*value, name);
}

std::vector<std::string> Texts(const nlohmann::json& object, const char* name) {
    std::vector<std::string> out;
    const nlohmann::json* value = json::JsonMember(object, name);
    if (value == nullptr || value->is_null()) return out;
    const size_t count = json::JsonArraySize(*value, name);
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& item = json::JsonArrayAt(*value, i);
        // A null item becomes "" instead of being left out, so the parameters after it keep their
        // positions.
        out.push_back(item.is_null() ? std::string() : json::JsonString(item, name));
    }
    return out;
}

// Dumps without indentation, and a line break inside a text is escaped, so a message stays on one
// line.
std::string Dump(const nlohmann::ordered_json& value) { return value.dump(); }

}  // namespace

SocketDebugLine ReadSocketDebugLine(std::string_view line) {
    SocketDebugLine out;
    // The parser throws on empty text, so an empty line returns here with kind Empty.
    if (line.empty()) return out;
    const nlohmann::json value = nlohmann::json::parse(line);
    const bool isObject = value.is_object();
    if (isObject && value.contains("method")) {
        out.kind = SocketDebugLine::Kind::Call;
        out.call.id = Text(value, "id");
        out.call.method = Text(value, "method");
        out.call.parameters = Texts(value, "parameters");
    } else if (isObject && value.contains("result")) {
        out.kind = SocketDebugLine::Kind::Result;
        out.result.id = Text(value, "id");
        out.result.result = Text(value, "result");
        out.result.error = Text(value, "error");
        const nlohmann::json* code = json::JsonMember(value, "code");
        out.result.code = code == nullptr || code->is_null() ? 0 : json::JsonInt32(*code, "code");
    } else {
        out.kind = SocketDebugLine::Kind::Neither;
    }
    return out;
}

std::string ToJsonLine(const SocketDebugCall& call) {
    // The ordered type keeps the order of insertion; plain nlohmann::json would sort the members
    // by name.
    nlohmann::ordered_json out;
    out["id"] = call.id;
    out["method"] = call.method;
    out["parameters"] = call.parameters;
    return Dump(out);
}

std::string ToJsonLine(const SocketDebugResult& result) {
    nlohmann::ordered_json out;
    out["id"] = result.id;
    out["result"] = result.result;
    out["error"] = result.error;
    out["code"] = result.code;
    return Dump(out);
}

void DebugLineSplitter::Feed(std::string_view bytes) {
    // When all bytes are consumed the buffer starts afresh, so read lines do not pile up in front
    // of new ones.
    if (start_ > 0 && start_ == buffer_.size()) {
        buffer_.clear();
        start_ = scanned_ = 0;
    }
    buffer_.append(bytes);
}

DebugLineSplitter::Next DebugLineSplitter::Take(std::string& line) {
    for (;;) {
        // Resumes where the last search stopped: after 100 bytes without a line break, the next
        // search starts at byte 100.
        const size_t end = buffer_.find('\n', std::max(start_, scanned_));
        if (skipping_) {
            if (end == std::string::npos) {
                buffer_.clear();
                start_ = scanned_ = 0;
                return Next::None;
            }
            // The overlong line ends here. It was reported when it was dropped, so the loop goes
            // straight on to the line after it.
            start_ = scanned_ = end + 1;
            skipping_ = false;
            continue;
        }
        if (end == std::string::npos) {
            // With a cap of 4, an unfinished "abcd" is kept, while "abcde" is dropped and
            // reported.
            if (buffer_.size() - start_ > maxLineBytes_) {
                // Over the cap before its end: dropped now, the rest skipped as it comes.
                buffer_.clear();
                start_ = scanned_ = 0;
                skipping_ = true;
                return Next::TooLong;
            }
            // Moves the unfinished line to the front. scanned_ has to be set after the erase,
            // since it takes the shortened size.
            buffer_.erase(0, start_);
            scanned_ = buffer_.size();
            start_ = 0;
            return Next::None;
        }
        const size_t length = end - start_;
        const size_t from = start_;
        start_ = scanned_ = end + 1;
        // The "\r" still counts here: with a cap of 4, "abcd\r\n" has length 5 and is too long.
        // start_ has already moved on, so the next call reads the following line.
        if (length > maxLineBytes_) return Next::TooLong;
        line.assign(buffer_, from, length);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return Next::Line;
    }
}

// Call it only after Take has returned None: it copies everything from start_ on, so complete
// lines still waiting would come out as one.
bool DebugLineSplitter::TakeRest(std::string& line) {
    if (skipping_ || start_ >= buffer_.size()) return false;
    if (buffer_.size() - start_ > maxLineBytes_) return false;
    line.assign(buffer_, start_, std::string::npos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    buffer_.clear();
    start_ = scanned_ = 0;
    return true;
}

}  // namespace Tamsel::NetConnectionForDebug
