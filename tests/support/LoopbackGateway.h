// A request gateway for tests: HTTPS on loopback with a certificate made at start. It takes
// gateway calls on two roads: the gateway channel's (POST "/tup" with "Content-Type:
// multipart/form-data") and the direct road's (POST "/tup/" without that header); on both a
// version-3 TUP packet whose length prefix matches the body, the expected servant, a function
// it has an answer for. It answers each function from a script: return code, response
// record, HTTP status, delay, a dropped connection, or a raw body. A request that breaks a
// rule is refused (400, 404 or 405) and noted in rejections(). A gauge counts the calls it is
// answering at once.
//
//   LoopbackGateway gateway(folder);
//   gateway.Answer("getRoomById", GatewayAnswer::Reply(0, room));
//   gateway.Start();
//   WebClient::Instance().SetCaFile(gateway.certificate().certFile);
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/tars/TarsStruct.h"
#include "tests/support/LoopbackServer.h"

namespace Tamsel::Testing {

struct GatewayAnswer {
    // A TUP reply with this code and, when given, this record under "tRsp".
    static GatewayAnswer Reply(int code, std::shared_ptr<tamsel::TarsStruct> rsp = nullptr);
    static GatewayAnswer Status(int httpStatus);
    static GatewayAnswer Raw(std::string body);
    static GatewayAnswer Dropped();
    GatewayAnswer& After(int ms) {
        delayMs = ms;
        return *this;
    }

    int code = 0;                             // the return code, under ""
    std::shared_ptr<tamsel::TarsStruct> rsp;  // the record under "tRsp"; none: no "tRsp"
    int httpStatus = 200;
    int delayMs = 0;                     // before answering
    bool dropConnection = false;         // the headers, then the connection closes
    std::optional<std::string> rawBody;  // this body instead of a TUP reply
};

// One call the gateway accepted.
struct GatewayCall {
    std::string path;         // "/tup" or "/tup/"
    std::string contentType;  // as the request had it ("" for none)
    std::string func;
    int32_t requestId = 0;
    std::vector<uint8_t> tReq;  // the value under "tReq": the request record, wrapped
};

class LoopbackGateway {
public:
    explicit LoopbackGateway(const std::string& tlsFolder, std::string servant = "tamselui");

    // Thread-safe; a later answer for the same function replaces the earlier one.
    void Answer(const std::string& func, GatewayAnswer answer);
    // More requests per connection (the default is one), so clients can keep connections.
    void KeepConnections(int requestsPerConnection);
    void Start();

    // "https://127.0.0.1:PORT/tup", or another path on the same server.
    std::string url(const std::string& path = "/tup") const { return server_.url(path); }
    const TestCertificate& certificate() const { return server_.certificate(); }
    // The underlying server, for handlers of a test's own on other paths (before Start).
    httplib::Server& http() { return server_.server(); }

    std::vector<GatewayCall> calls() const;
    std::vector<std::string> rejections() const;
    int maxInFlight() const { return maxInFlight_.load(); }

private:
    // `multipart`: the gateway channel's road, which sends "multipart/form-data"; the direct
    // road must not.
    void HandleTup(const httplib::Request& req, httplib::Response& res, bool multipart);
    void Reject(httplib::Response& res, int status, const std::string& why);

    std::string servant_;
    mutable std::mutex mutex_;
    std::map<std::string, GatewayAnswer> answers_;
    std::vector<GatewayCall> calls_;
    std::vector<std::string> rejections_;
    std::atomic<int> inFlight_{0};
    std::atomic<int> maxInFlight_{0};
    // Last, so it stops (and its workers end) before the state they use is gone.
    LoopbackServer server_;
};

}  // namespace Tamsel::Testing
