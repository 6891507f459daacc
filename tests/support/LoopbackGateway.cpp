/*
 * Answers TUP requests from a table of scripted replies keyed by function name. The constructor
 * routes both paths into one handler; Start adds the refusing catch-alls and begins to listen. A
 * request then has to pass the checks on content type, length prefix, packet fields, servant and
 * function before it is recorded and answered. Handlers run on the server's worker threads, so the
 * answers, calls and rejections share one mutex, while the in-flight gauge and its peak are
 * atomics.
 */
#include "tests/support/LoopbackGateway.h"

#include <chrono>
#include <span>
#include <thread>

#include "platform/tars/Errors.h"
#include "platform/tars/Tup.h"

namespace Tamsel::Testing {
namespace {

// Where the pre-routing step keeps the request's Content-Type; HandleTup reads it here because the
// real header is gone by then.
constexpr const char* kContentTypeSeen = "X-Gateway-Seen-Content-Type";

// Reads the first four bytes, most significant first: 00 00 01 02 gives 258. The caller makes sure
// that four exist. The step through uint8_t keeps a char of 0x80 or more from sign-extending over
// the higher bytes.
uint32_t BigEndian32(const std::string& bytes) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[2])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[3]));
}

// Counts a call in for as long as it is being answered.
class InFlight {
public:
    InFlight(std::atomic<int>& now, std::atomic<int>& most) : now_(now) {
        const int mine = ++now_;
        // Raises the peak to this call's count unless it is already as high. A failed exchange
        // reloads `seen`: with `mine` 3 and a peak of 2 it stores 3, but if another thread stores
        // 4 first, the loop ends and 4 stays.
        int seen = most.load();
        while (mine > seen && !most.compare_exchange_weak(seen, mine)) {
        }
    }
    ~InFlight() { --now_; }

private:
    std::atomic<int>& now_;
};

}  // namespace

GatewayAnswer GatewayAnswer::Reply(int code, std::shared_ptr<tamsel::TarsStruct> rsp) {
    GatewayAnswer answer;
    answer.code = code;
    answer.rsp = std::move(rsp);
    return answer;
}

GatewayAnswer GatewayAnswer::Status(int httpStatus) {
    GatewayAnswer answer;
    answer.httpStatus = httpStatus;
    return answer;
}

GatewayAnswer GatewayAnswer::Raw(std::string body) {
    GatewayAnswer answer;
    answer.rawBody = std::move(body);
    return answer;
}

GatewayAnswer GatewayAnswer::Dropped() {
    GatewayAnswer answer;
    answer.dropConnection = true;
    return answer;
}

LoopbackGateway::LoopbackGateway(const std::string& tlsFolder, std::string servant)
    : servant_(std::move(servant)), server_(tlsFolder) {
    auto& http = server_.server();
    // Enough workers for every call a test keeps waiting at once.
    http.new_task_queue = [] { return new httplib::ThreadPool(24); };
    // Replies leave at once: on a kept connection, Nagle's wait for the client's delayed
    // acknowledgement would hold each reply's last segment back for tens of milliseconds.
    http.set_tcp_nodelay(true);
    // The server would read a "multipart/form-data" body as form parts and refuse one
    // without a boundary before any handler runs; the gateway reads the body whole. So the
    // header moves aside before routing (the request is the server's own, not const).
    http.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        auto& headers = const_cast<httplib::Request&>(req).headers;
        // Drops a header of this name sent by the client, so the value HandleTup sees can come
        // from Content-Type alone.
        headers.erase(kContentTypeSeen);
        const auto it = headers.find("Content-Type");
        if (it != headers.end()) {
            headers.emplace(kContentTypeSeen, it->second);
            headers.erase(it);
        }
        // Unhandled lets the request go on to normal routing.
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Post("/tup", [this](const httplib::Request& req, httplib::Response& res) { HandleTup(req, res, true); });
    http.Post("/tup/", [this](const httplib::Request& req, httplib::Response& res) { HandleTup(req, res, false); });
}

void LoopbackGateway::Start() {
    // Catch-alls last, so a test's own handlers on other paths come first.
    auto& http = server_.server();
    // The returned handler outlives this call, so it holds the status and the reason by value.
    const auto refuse = [this](int status, const std::string& why) {
        return [this, status, why](const httplib::Request& req, httplib::Response& res) {
            Reject(res, status, why + ": " + req.method + " " + req.path);
        };
    };
    http.Post(".*", refuse(404, "path"));
    http.Get(".*", refuse(405, "method"));
    http.Put(".*", refuse(405, "method"));
    http.Delete(".*", refuse(405, "method"));
    server_.Start();
}

void LoopbackGateway::Answer(const std::string& func, GatewayAnswer answer) {
    std::lock_guard lock(mutex_);
    answers_[func] = std::move(answer);
}

// Replaces the limit of one request per connection set in LoopbackServer::Configure.
void LoopbackGateway::KeepConnections(int requestsPerConnection) {
    server_.server().set_keep_alive_max_count(static_cast<size_t>(requestsPerConnection));
}

std::vector<GatewayCall> LoopbackGateway::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> LoopbackGateway::rejections() const {
    std::lock_guard lock(mutex_);
    return rejections_;
}

// Takes mutex_ itself, so a caller must not hold it. The response belongs to one request and needs
// no lock.
void LoopbackGateway::Reject(httplib::Response& res, int status, const std::string& why) {
    {
        std::lock_guard lock(mutex_);
        rejections_.push_back(why);
    }
    res.status = status;
    res.set_content(why, "text/plain");
}

void LoopbackGateway::HandleTup(const httplib::Request& req, httplib::Response& res, bool multipart) {
    // Counts until the handler returns, so refused requests and the scripted delay are included.
    InFlight gauge(inFlight_, maxInFlight_);
    const std::string contentType = req.get_header_value(kContentTypeSeen);
    // Refuses both mismatches: "/tup" without the type and "/tup/" with it. The comparison is
    // exact, so a type followed by a boundary parameter does not pass on "/tup".
    if ((contentType == "multipart/form-data") != multipart) {
        return Reject(res, 400, "Content-Type is \"" + contentType + "\" on " + req.path);
    }
    // The prefix counts its own four bytes: a body of 100 bytes starts with 00 00 00 64. The size
    // test comes first because BigEndian32 reads four bytes unchecked.
    if (req.body.size() < 4 || BigEndian32(req.body) != req.body.size()) {
        return Reject(res, 400,
                      "the length prefix does not match the body of " + std::to_string(req.body.size()) + " bytes");
    }
    tamsel::tars::TupPacket packet;
    try {
        packet.Decode({reinterpret_cast<const uint8_t*>(req.body.data()), req.body.size()});
    } catch (const tamsel::tars::DecodeError& e) {
        return Reject(res, 400, std::string("not a version-3 TUP packet: ") + e.what());
    }
    if (packet.version != 3 || packet.packetType != 0 || packet.messageType != 0) {
        return Reject(res, 400, "packet version, packet type or message type is off");
    }
    if (packet.servantName != servant_) return Reject(res, 400, "servant \"" + packet.servantName + "\"");
    const std::vector<uint8_t>* tReq = packet.Find("tReq");
    if (!tReq) return Reject(res, 400, "no tReq in " + packet.funcName);

    GatewayAnswer answer;
    {
        std::unique_lock lock(mutex_);
        const auto it = answers_.find(packet.funcName);
        if (it == answers_.end()) {
            // Reject locks the same non-recursive mutex, so holding it here would deadlock.
            lock.unlock();
            return Reject(res, 404, "no answer for function \"" + packet.funcName + "\"");
        }
        // A copy lets the delay and the encoding run without the lock, and a later Answer leaves
        // this reply alone. The record behind `rsp` stays shared with the script.
        answer = it->second;
        // Noted before the delay, so calls() shows a call whose reply is still pending.
        calls_.push_back({req.path, contentType, packet.funcName, packet.requestId, *tReq});
    }

    if (answer.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
    // Set ahead of the branches, so it applies to all kinds of answer: Status(500) still sends a
    // TUP body, with return code 0.
    res.status = answer.httpStatus;
    if (answer.dropConnection) {
        // Announces a body, then gives up before the first byte of it.
        res.set_content_provider(1024, "application/octet-stream",
                                 [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (answer.rawBody) {
        res.set_content(*answer.rawBody, "application/octet-stream");
        return;
    }
    tamsel::tars::TupPacket reply;
    // Servant, function and request id are echoed, so the client can match the reply to its call.
    reply.servantName = packet.servantName;
    reply.funcName = packet.funcName;
    reply.requestId = packet.requestId;
    reply.PutInt32("", answer.code);
    if (answer.rsp) reply.PutStruct("tRsp", *answer.rsp);
    const auto bytes = reply.Encode();
    res.set_content(std::string(bytes.begin(), bytes.end()), "application/octet-stream");
}

}  // namespace Tamsel::Testing
