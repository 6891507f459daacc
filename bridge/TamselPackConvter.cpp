/*
 * Turns records into long-connection frames and back. Wrap finds the packet number, encodes the
 * body, advances the shared sequence counter and joins the integers, header and body; Unwrap reads
 * the integers through ReadHead, picks the record class by packet number and decodes what follows
 * the header. Both directions follow WSS_Head_PLENTH_ENABLED, so a frame must be read under the
 * same setting it was written with, or the offsets no longer match.
 */
#include "bridge/TamselPackConvter.h"

#include <limits>
#include <string>

#include "bridge/ICallNativeChannel.h"
#include "bridge/INetMgr.h"
#include "bridge/TamselNetConfig.h"
#include "core/cipher/ArgumentException.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/TypeName.h"
#include "protocol/shared/Identity.h"

namespace Tamsel {

namespace {
using Common::ArgumentException;
using Common::UnityLogHelper;

// The length test comes before subspan, whose behaviour is undefined past the end. A read at
// offset 16 therefore needs a frame of at least 20 bytes.
int32_t IntAt(std::span<const uint8_t> bytes, size_t offset) {
    if (offset + 4 > bytes.size()) {
        throw ArgumentException("the frame of " + std::to_string(bytes.size()) +
                                " bytes is too short for its integer fields");
    }
    return TamselPackConvter::BytesToInt32(bytes.subspan(offset, 4), false);
}

void Append(std::vector<uint8_t>& out, int32_t value) {
    const auto bytes = TamselPackConvter::Int32ToBytes(value, false);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Serves the error line of Wrap: a record without class information is named after its C++ type
// instead.
std::string ClassName(const tamsel::TarsStruct& record) {
    const auto* info = record.Info();
    return info ? info->name : Engine::SimpleTypeName(typeid(record));
}
}  // namespace

int32_t TamselPackConvter::BytesToInt32(std::span<const uint8_t> bytes, bool littleEndian) {
    if (bytes.size() < 4) {
        throw ArgumentException("BytesToInt32 needs 4 bytes, the input has " + std::to_string(bytes.size()));
    }
    uint32_t v = 0;
    // Shifts the most significant byte in first. The bytes 00 00 01 02 give 258 in big-endian
    // order; in little-endian order they are taken from index 3 down and give 0x02010000.
    for (int i = 0; i < 4; ++i) v = (v << 8) | bytes[littleEndian ? 3 - i : i];
    return static_cast<int32_t>(v);
}

std::array<uint8_t, 4> TamselPackConvter::Int32ToBytes(int32_t value, bool littleEndian) {
    // Works on the unsigned bit pattern, so -1 becomes four 0xFF bytes and BytesToInt32 restores
    // it.
    const auto v = static_cast<uint32_t>(value);
    std::array<uint8_t, 4> out{static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                               static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    if (littleEndian) {
        std::swap(out[0], out[3]);
        std::swap(out[1], out[2]);
    }
    return out;
}

std::vector<uint8_t> TamselPackConvter::Wrap(const tamsel::TarsStruct& req) {
    const int32_t uri = TamselNetConfig::GetUriByTars(req);
    if (uri == -1) {
        UnityLogHelper::Error(TAG, "No uri for class:" + ClassName(req) + " when Wrap");
        return {};
    }
    // Encoded before the counter moves, so an exception here uses up no sequence number.
    const std::vector<uint8_t> body = tamsel::tars::EncodeBare(req);

    // The counter moves before the header is built; past the largest int it starts again.
    const int64_t next = static_cast<int64_t>(sSequence) + 1;
    // The sum is 64 bits wide because adding 1 to 2147483647 in an int32_t would overflow. The
    // test for zero or less also restarts a counter that was set to a negative value.
    sSequence = next > std::numeric_limits<int32_t>::max() || next <= 0 ? kSequenceRestart : static_cast<int32_t>(next);

    std::vector<uint8_t> header;
    if (INetMgr* netMgr = INetMgr::Existing()) {
        tamsel::Header head;
        head.tId(netMgr->GetNativeCaller().GetPlenthId());
        header = tamsel::tars::EncodeBare(head);
    } else {
        UnityLogHelper::Error(TAG, "NetMgr doesNot exist!");
    }

    std::vector<uint8_t> frame;
    // 20 is the size of the five integers; the form without a header needs only 16.
    frame.reserve(20 + header.size() + body.size());
    Append(frame, uri);
    Append(frame, sAppId);
    Append(frame, sSequence);
    if (WSS_Head_PLENTH_ENABLED) Append(frame, static_cast<int32_t>(header.size()));
    Append(frame, static_cast<int32_t>(body.size()));
    if (WSS_Head_PLENTH_ENABLED) frame.insert(frame.end(), header.begin(), header.end());
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

TamselPackConvter::Head TamselPackConvter::ReadHead(std::span<const uint8_t> bytes) {
    // The first three fields have the same offsets in both forms. The -1 stays in the form without
    // a header and makes bodyOffset() return 16.
    Head head{IntAt(bytes, 0), IntAt(bytes, 4), IntAt(bytes, 8), -1, 0};
    if (WSS_Head_PLENTH_ENABLED) {
        head.headerLength = IntAt(bytes, 12);
        head.bodyLength = IntAt(bytes, 16);
    } else {
        head.bodyLength = IntAt(bytes, 12);
    }
    return head;
}

std::optional<TamselPackConvter::Unwrapped> TamselPackConvter::Unwrap(std::span<const uint8_t> bytes) {
    const Head head = ReadHead(bytes);
    UnityLogHelper::Debug(TAG, "Unwrap uri:" + std::to_string(head.uri) + ", app:" + std::to_string(head.app) +
                                   ", sequence:" + std::to_string(head.sequence) +
                                   ", length:" + std::to_string(head.bodyLength));
    // Looked up before the header length is checked, so an unknown packet number gives none even
    // if that length is bad.
    const tamsel::tars::RecordInfo* type = TamselNetConfig::GetTarsByUri(head.uri);
    if (!type) {
        UnityLogHelper::Error(TAG, "No class for uri:" + std::to_string(head.uri) + " when unwrap");
        return std::nullopt;
    }
    // The header must lie inside the frame before the body after it is read.
    if (WSS_Head_PLENTH_ENABLED && (head.headerLength < 0 || head.bodyOffset() > bytes.size())) {
        throw ArgumentException("the frame's header length " + std::to_string(head.headerLength) +
                                " runs past the end of its " + std::to_string(bytes.size()) + " bytes");
    }
    auto record = type->create();
    // The body is taken from bodyOffset() to the end of the frame: with a header of 10 bytes it
    // starts at byte 30.
    tamsel::tars::DecodeBare(bytes.subspan(head.bodyOffset()), *record);
    return Unwrapped{head.uri, std::move(record)};
}

}  // namespace Tamsel
