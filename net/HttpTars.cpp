/*
 * Carries one gateway call from its constructor to its decoded reply. The record methods forward
 * to the request record, so the call reads and writes as that record. ReadHttpRsp drives the reply
 * side: ReadReplyPacket fills errorCode_ and rspTars, and a std::exception on the way becomes a
 * log entry and a code. A caller therefore learns the outcome from those two fields.
 */
#include "net/HttpTars.h"

#include <stdexcept>

#include "core/log/UnityLogHelper.h"
#include "net/HttpEmptyTars.h"
#include "net/HttpTarsDefine.h"
#include "net/HttpTarsHooks.h"
#include "platform/tars/Json.h"
#include "platform/tars/Tup.h"
#include "protocol/shared/Codes.h"

namespace Tamsel {

using Common::UnityLogHelper;

HttpTars::HttpTars(int funcId, std::shared_ptr<tamsel::TarsStruct> reqTars, RecordClass rspType, std::string flag)
    : flag(std::move(flag)),
      funcId(funcId),
      funcName(HttpTarsDefine::NameOrNumber(funcId)),
      reqTars(std::move(reqTars)),
      rspType(rspType) {
    // Only logs: rspType is kept as given, and a reply with code 0 and a "tRsp" then ends in the
    // throw of ReadReplyPacket, because Create gives null.
    if (!this->rspType.IsRecord()) UnityLogHelper::Error(TAG, "响应的返回值类型必须是TarsStruct的子类！！！！");
}

HttpTars::HttpTars(int funcId, std::shared_ptr<tamsel::TarsStruct> reqTars, std::string flag)
    : HttpTars(funcId, std::move(reqTars), RecordClass::Of<HttpEmptyTars>(), std::move(flag)) {}

void HttpTars::WriteTo(tamsel::tars::OutputStream& os) const {
    if (reqTars) reqTars->WriteTo(os);
}

void HttpTars::ReadFrom(tamsel::tars::InputStream& is) {
    if (reqTars) reqTars->ReadFrom(is);
}

void HttpTars::Display(std::string& out, int level) const {
    if (reqTars) reqTars->Display(out, level);
}

void HttpTars::WriteJson(tamsel::tars::JsonWriter& out) const {
    if (reqTars) {
        reqTars->WriteJson(out);
    } else {
        // Without a request record the base class decides the JSON, whereas WriteTo leaves its
        // stream untouched.
        TarsStruct::WriteJson(out);
    }
}

void HttpTars::ReadJson(const nlohmann::json& in) {
    if (reqTars) {
        reqTars->ReadJson(in);
    } else {
        TarsStruct::ReadJson(in);
    }
}

std::shared_ptr<tamsel::TarsStruct> HttpTars::ReadHttpRsp(std::span<const uint8_t> responseData) {
    // Dropped first, so that a failed second reply cannot return the record of the first.
    rspTars = nullptr;
    try {
        ReadReplyPacket(responseData);
    } catch (const std::exception& e) {
        UnityLogHelper::Error(TAG, std::string("Tars Exception: ") + e.what());
        // Replaces even a 0 that was already read: a reply with code 0 whose "tRsp" does not
        // decode ends as kDRC_FAILED.
        errorCode_ = tamsel::RspCode::kDRC_FAILED;
    }
    return rspTars;
}

void HttpTars::ReadReplyPacket(std::span<const uint8_t> responseData) {
    const auto packet = tamsel::tars::TupPacket::Parse(responseData);
    errorCode_ = packet.GetInt32("");
    if (errorCode_ != tamsel::RspCode::kDRC_OK) {
        const std::string codeName = tamsel::RspCode::Info().NameOrNumber(errorCode_);
        UnityLogHelper::Error(TAG, "Tars Error: response function: " + funcName +
                                       ", code: " + std::to_string(errorCode_) + "->" + codeName);
        if (errorCode_ == tamsel::RspCode::kDRC_BAN_IN_ROOM || errorCode_ == tamsel::RspCode::kDRC_ROOM_NOT_ALIVE) {
            // The code's name doubles as the text key, so without a getStr hook the toast shows
            // the name itself.
            HttpTarsHooks::ShowTopToast(HttpTarsHooks::GetStr(codeName));
        }
        return;
    }
    UnityLogHelper::Debug(TAG, "Response function: " + funcName + ", code: 0");
    // Comes before the "tRsp" check, so a call that expects no record succeeds whether or not the
    // reply holds one.
    if (rspType.Is<HttpEmptyTars>()) {
        rspTars = HttpEmptyTars::Instance();
        return;
    }
    if (!packet.Has("tRsp")) {
        UnityLogHelper::Error(TAG, "Tars Error: Invalid Response! response function: " + funcName +
                                       ", response data cannot decode to Class:" + rspType.FullName());
        // errorCode_ stays 0 here while rspTars is null, so a response handler has to look at
        // both.
        return;
    }
    auto record = rspType.Create();
    if (!record) {
        throw std::invalid_argument(rspType.IsNone()
                                        ? "no response type was named"
                                        : "the response type " + rspType.FullName() + " is not a record class");
    }
    // Decoded into a local record first: if GetStruct throws, rspTars is still null and no
    // half-read record gets out.
    packet.GetStruct("tRsp", *record);
    rspTars = std::move(record);
}

}  // namespace Tamsel
