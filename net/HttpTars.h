// One gateway call: which function, the request record, the class of the response record
// expected, and a text of the caller's. It is itself a record that writes and reads the
// fields of its request record. After the reply, errorCode holds the return code and rspTars
// the response record (none unless the code is 0 and the reply holds one).
//
//   auto call = std::make_shared<HttpTars>(HttpTarsDefine::getRoomById, request,
//                                          RecordClass::Of<tamsel::LiveRoom>(), "");
//   channel.Send(call, onReply, onError);  // onReply looks at call->errorCode() itself
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "net/RecordClass.h"
#include "platform/tars/TarsStruct.h"

namespace Tamsel {

class HttpTars : public tamsel::TarsStruct {
public:
    static constexpr const char* TAG = "HttpTars";

    // Every field none or 0.
    HttpTars() = default;
    // funcName becomes the member name of funcId (its digits outside HttpTarsDefine). A
    // response type that is not a record class is logged as an error; the call stands.
    HttpTars(int funcId, std::shared_ptr<tamsel::TarsStruct> reqTars, RecordClass rspType, std::string flag);
    // A call that expects no response record (HttpEmptyTars).
    HttpTars(int funcId, std::shared_ptr<tamsel::TarsStruct> reqTars, std::string flag);

    std::string flag;
    int funcId = 0;
    std::string funcName;
    std::shared_ptr<tamsel::TarsStruct> reqTars;
    int errorCode() const { return errorCode_; }
    RecordClass rspType;
    std::shared_ptr<tamsel::TarsStruct> rspTars;

    // The request record's fields (nothing without one).
    void WriteTo(tamsel::tars::OutputStream& os) const override;
    void ReadFrom(tamsel::tars::InputStream& is) override;
    void Display(std::string& out, int level) const override;
    void WriteJson(tamsel::tars::JsonWriter& out) const override;
    void ReadJson(const nlohmann::json& in) override;

    // Reads a reply body: the return code under "" into errorCode and, when it is 0, the
    // record under "tRsp" into rspTars. Codes 6007 and 6009 also show a host toast. A body
    // that does not read sets errorCode to 1. Returns rspTars.
    std::shared_ptr<tamsel::TarsStruct> ReadHttpRsp(std::span<const uint8_t> responseData);

private:
    void ReadReplyPacket(std::span<const uint8_t> responseData);

    int errorCode_ = 0;
};

}  // namespace Tamsel
