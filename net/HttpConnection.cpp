/*
 * Runs each request as one routine and turns its reply into a handler call. RequestRecord packs
 * the record, posts it, waits, logs the outcome and passes a successful body to HandleReply, which
 * calls ReadReply and turns whatever that throws into a call of the error handler. The byte form
 * of Request skips packing and decoding but shares the helpers for posting, aborting and logging.
 * A request's state lives in its own routine, apart from the static address and servant name.
 */
#include "net/HttpConnection.h"

#include <charconv>
#include <exception>
#include <span>
#include <stdexcept>
#include <system_error>

#include "net/HttpEmptyTars.h"
#include "platform/engine/Console.h"
#include "platform/tars/OutputStream.h"
#include "platform/tars/Tup.h"
#include "platform/web/WebRequest.h"
#include "protocol/app/Services.h"

#ifndef TAMSEL_HTTP_CONNECTION_HOST
// Has to be a string literal: sURL is joined from adjacent literals at compile time.
#define TAMSEL_HTTP_CONNECTION_HOST "localhost"
#endif

namespace Tamsel {

using Engine::Console;

// Writable, unlike sServant. A request copies it when it is made, so a change affects later
// requests only.
std::string HttpConnection::sURL = "https://" TAMSEL_HTTP_CONNECTION_HOST "/tup/";
const std::string HttpConnection::sServant = "tamselui";

namespace {

// The packet is the whole body; the form encoding of a POST does not apply to it.
constexpr const char* kBodyType = "application/octet-stream";

// A failure of reading the reply, with the code its HttpError carries.
class ReplyFailure : public std::runtime_error {
public:
    ReplyFailure(const std::string& message, int code) : std::runtime_error(message), code(code) {}
    int code;
};

// Aborts the transfer of a routine that is stopped before the reply came.
struct AbortIfUnfinished {
    std::shared_ptr<Web::WebRequest> web;
    // As a local of the routine, this is destroyed with a suspended frame, which is how a stopped
    // routine gets here. It also runs on the normal end, so Abort is then called on a finished
    // transfer.
    ~AbortIfUnfinished() {
        if (web) web->Abort();
    }
};

std::string ShortestText(float value) {
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same float:
    // 0.5f gives "0.5" and 1.0f gives "1". It writes no terminating zero, hence the string built
    // from a range.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::shared_ptr<Web::WebRequest> PostBody(const std::string& url, std::string body) {
    auto web = Web::WebRequest::Post(url, std::move(body), kBodyType);
    web->set_timeout(Web::WebRequest::kNoTimeout);
    return web;
}

// Called before the result is checked, so failed transfers leave this line too.
void WriteRequestLine(const std::string& function, const Web::WebRequest& web) {
    Console::Log("Api request function: " + function + ", progress: " + ShortestText(web.downloadProgress()) +
                 " result: " + Web::WebResultName(web.result()));
}

void ReportTransportFailure(const Web::WebRequest& web, const HttpConnection::ErrorHandler& error) {
    Console::LogError(web.error());
    if (error) error(HttpError(web.error(), 0));
}

// The console line is written even when no error handler was given.
void Fail(const std::string& message, int code, const HttpConnection::ErrorHandler& error) {
    Console::LogError(message);
    if (error) error(HttpError(message, code));
}

// Step 3 of a typed request: the return code, then the record; `done` runs inside, so its
// failures are the request's too.
void ReadReply(const std::string& function, const std::string& body, const RecordClass& rspType,
               const HttpConnection::RecordHandler& done) {
    Console::Log("Api response of function: " + function + ", data size: " + std::to_string(body.size()));
    // The span views `body` without copying it, so `body` has to outlive the parse.
    const auto packet = tamsel::tars::TupPacket::Parse({reinterpret_cast<const uint8_t*>(body.data()), body.size()});
    const int code = packet.GetInt32("");
    Console::Log("Api response function: " + function + ", code: " + std::to_string(code));
    // Checked before the record is looked for, so a refusal keeps its own code: a return code of 5
    // reaches the error handler as HttpError("Tars Error", 5), whether or not "tRsp" is there.
    if (code != 0) throw ReplyFailure("Tars Error", code);
    // Must come before the "tRsp" check, since an empty reply need not carry that entry.
    if (rspType.Is<HttpEmptyTars>()) {
        if (done) done(HttpEmptyTars::Instance());
        return;
    }
    if (!packet.Has("tRsp")) throw ReplyFailure("Tars Error: Invalid Response!", 0);
    auto record = rspType.Create();
    if (!record) throw ReplyFailure("the response type " + rspType.FullName() + " is not a record class", 0);
    // Filled before `done` is called, so a read that throws never hands out a half-read record.
    packet.GetStruct("tRsp", *record);
    if (done) done(record);
}

// Step 1 of a typed request; a request record that is none or cannot be packed fails here.
bool Pack(const std::string& function, const std::string& servant, const tamsel::TarsStruct* req, std::string& body,
          const HttpConnection::ErrorHandler& error) {
    try {
        if (!req) throw std::invalid_argument("the request record is none");
        tamsel::tars::OutputStream packet;
        tamsel::tars::EncodeTupRequest(packet, servant, function, "tReq", *req);
        const auto bytes = packet.Bytes();
        // Copied by length, so zero bytes inside the packet survive.
        body.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    } catch (const std::exception& e) {
        Fail("Api request function: " + function + " cannot be packed: " + e.what(), 0, error);
        return false;
    }
}

// Steps 3 and 4: every failure of reading the reply, or of `done`, reaches `error` once.
void HandleReply(const std::string& function, const std::string& body, const RecordClass& rspType,
                 const HttpConnection::RecordHandler& done, const HttpConnection::ErrorHandler& error) {
    try {
        // ReplyFailure has to be caught first: it is a std::exception too, and that clause would
        // replace its code with 0.
        ReadReply(function, body, rspType, done);
    } catch (const ReplyFailure& e) {
        Fail(e.what(), e.code, error);
    } catch (const std::exception& e) {
        Fail(e.what(), 0, error);
    } catch (...) {
        Fail("an unknown failure", 0, error);
    }
}

}  // namespace

Engine::Routine HttpConnection::getLatestConfig(std::shared_ptr<tamsel::GetLatestConfigReq> req,
                                                DoneHandler<tamsel::GetLatestConfigRsp> done, ErrorHandler error) {
    return Request<tamsel::GetLatestConfigRsp>("getLatestConfig", std::move(req), std::move(done), std::move(error));
}

// The parameters are taken by value because the routine outlives the call that made it; references
// could dangle after the wait.
Engine::Routine HttpConnection::RequestRecord(std::string url, std::string servant, std::string function,
                                              std::shared_ptr<const tamsel::TarsStruct> req, RecordClass rspType,
                                              RecordHandler done, ErrorHandler error) {
    std::string body;
    // Pack has already reported the failure, and no transfer exists yet to abort.
    if (!Pack(function, servant, req.get(), body, error)) co_return;
    AbortIfUnfinished transfer{PostBody(url, std::move(body))};
    transfer.web->Send();
    co_await Engine::WaitFor(transfer.web);
    // Valid to the end of the routine, because `transfer` keeps the web request alive.
    const Web::WebRequest& web = *transfer.web;
    WriteRequestLine(function, web);
    if (web.result() != Web::WebResult::Success) {
        ReportTransportFailure(web, error);
        co_return;
    }
    HandleReply(function, web.text(), rspType, done, error);
}

Engine::Routine HttpConnection::Request(std::string url, std::string servant, std::string function,
                                        std::vector<uint8_t> reqBytes, BytesHandler done, ErrorHandler error) {
    AbortIfUnfinished transfer{PostBody(url, std::string(reqBytes.begin(), reqBytes.end()))};
    transfer.web->Send();
    co_await Engine::WaitFor(transfer.web);
    const Web::WebRequest& web = *transfer.web;
    WriteRequestLine(function, web);
    if (web.result() != Web::WebResult::Success) {
        ReportTransportFailure(web, error);
        co_return;
    }
    Console::Log("Api response of function: " + function + ", data size: " + std::to_string(web.text().size()));
    // begin and end come from separate calls, so text() has to return a reference to one and the
    // same string.
    if (done) done(std::vector<uint8_t>(web.text().begin(), web.text().end()));
}

}  // namespace Tamsel
