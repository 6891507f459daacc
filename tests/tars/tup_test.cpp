// The TUP version-3 packet: the request as the gateway expects it, replies, and hostile input.
#include <gtest/gtest.h>

#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "platform/tars/Tup.h"
#include "protocol/shared/Identity.h"

namespace {

using tamsel::tars::TupPacket;

std::string Hex(std::span<const uint8_t> bytes) { return tamsel::tars::ToHex(bytes); }

tamsel::PageReq Page() {
    tamsel::PageReq p;
    p.offset(1);
    p.size(20);
    return p;
}

// Written from the published packet layout by hand.
const char* kRequest =
    "00000032"                        // total length 50, counting these four bytes
    "1003" "2c" "3c" "4c"             // iVersion 3, cPacketType 0, iMessageType 0, iRequestId 0
    "5608" "74616d73656c7569"         // sServantName "tamselui"
    "6601" "66"                       // sFuncName "f"
    "7d00" "0013"                     // sBuffer: simple list of 19 bytes
    "08" "0001"                       //   the attribute map at tag 0, one entry
    "0604" "74526571"                 //   key "tReq"
    "1d00" "0006" "0a000110140b"      //   value: the request record wrapped, as bytes
    "8c" "980c" "a80c";               // iTimeout 0, empty context and status

TEST(Tup, RequestPacketAsPublished) {
    tamsel::tars::OutputStream os;
    tamsel::tars::EncodeTupRequest(os, "tamselui", "f", "tReq", Page());
    EXPECT_EQ(Hex(os.Bytes()), kRequest);

    TupPacket p;
    p.servantName = "tamselui";
    p.funcName = "f";
    p.PutStruct("tReq", Page());
    EXPECT_EQ(Hex(p.Encode()), kRequest);

    // Appending to a reused stream that already holds bytes.
    os.Clear();
    os.WriteRaw("xy", 2);
    tamsel::tars::EncodeTupRequest(os, "tamselui", "f", "tReq", Page());
    std::string expected = "7879";
    expected.append(kRequest);
    EXPECT_EQ(Hex(os.Bytes()), expected);
}

TEST(Tup, ReplyWithCodeAndRecord) {
    TupPacket reply;
    reply.servantName = "tamselui";
    reply.funcName = "getUserInfoById";
    reply.requestId = 77;
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", Page());
    reply.context["k"] = "v";
    const auto bytes = reply.Encode();

    const TupPacket back = TupPacket::Parse(bytes);
    EXPECT_EQ(back.version, 3);
    EXPECT_EQ(back.servantName, "tamselui");
    EXPECT_EQ(back.funcName, "getUserInfoById");
    EXPECT_EQ(back.requestId, 77);
    EXPECT_EQ(back.context.at("k"), "v");
    EXPECT_EQ(back.GetInt32(""), 0);
    tamsel::PageReq page;
    back.GetStruct("tRsp", page);
    EXPECT_EQ(page.size(), 20);
    EXPECT_FALSE(back.Has("tReq"));
    EXPECT_EQ(Hex(back.Encode()), Hex(bytes));

    TupPacket failed;
    failed.PutInt32("", 6009);
    EXPECT_EQ(TupPacket::Parse(failed.Encode()).GetInt32(""), 6009);
    try {
        TupPacket::Parse(failed.Encode()).GetInt32("tRsp");
        FAIL();
    } catch (const tamsel::tars::DecodeError& e) {
        EXPECT_STREQ(e.what(), "attribute not found: tRsp");
    }
}

TEST(Tup, LargeAttributesAreWrittenInPlace) {
    tamsel::UserId id;
    id.token(std::string(5000, 't'));
    tamsel::tars::OutputStream os;
    tamsel::tars::EncodeTupRequest(os, "tamselui", "getRoomById", "tReq", id);
    TupPacket p;
    p.servantName = "tamselui";
    p.funcName = "getRoomById";
    p.PutStruct("tReq", id);
    EXPECT_EQ(Hex(os.Bytes()), Hex(p.Encode()));
    tamsel::UserId back;
    TupPacket::Parse(os.Bytes()).GetStruct("tReq", back);
    EXPECT_EQ(*back.token(), *id.token());
}

std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        TupPacket::Parse(bytes);
    } catch (const tamsel::tars::DecodeError& e) {
        return e.what();
    }
    return "ok";
}

TEST(Tup, HostileReplies) {
    EXPECT_EQ(ErrorOf({1, 2, 3}), "read file to end");  // a body of three bytes
    EXPECT_EQ(ErrorOf({0, 0, 0, 2}), "tup length invalid: 2");
    EXPECT_EQ(ErrorOf({0, 0, 0, 9, 0x10, 0x03}), "read file to end");
    EXPECT_EQ(ErrorOf({0, 0, 0, 5, 0x10, 0x03}), "tup length mismatch: 5 of 6 bytes");
    EXPECT_EQ(ErrorOf({0, 0, 0, 6, 0x10, 0x02}), "tup version unsupported: 2");
    EXPECT_EQ(ErrorOf({0, 0, 0, 4}), "require field not exist.");
    EXPECT_EQ(ErrorOf({0, 0, 0, 6, 0x10, 0x03}), "require field not exist.");
    // The least packet: version, request id, names and an empty buffer.
    EXPECT_EQ(ErrorOf({0, 0, 0, 14, 0x10, 0x03, 0x4c, 0x56, 0x00, 0x66, 0x00, 0x7d, 0x00, 0x0c}), "ok");

    TupPacket reply;
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", Page());
    const auto bytes = reply.Encode();
    // Cut at every byte (the length then no longer matches), and with a patched length that
    // matches the cut: every one is an error.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_NE(ErrorOf(cut), "ok") << n;
        if (n >= 4) {
            cut[0] = 0;
            cut[1] = 0;
            cut[2] = static_cast<uint8_t>(n >> 8);
            cut[3] = static_cast<uint8_t>(n);
            // Only the optional tail (time-out, context, status) may be cut between fields.
            const size_t size = bytes.size();
            const bool boundary = n == size - 5 || n == size - 4 || n == size - 2;
            EXPECT_EQ(ErrorOf(cut) == "ok", boundary) << "patched " << n;
        }
    }
}

}  // namespace

// The context map's entries and the attributes count against one memory budget for the packet.
TEST(Tup, PacketsStayWithinTheMemoryBudget) {
    const auto budgetError = [](const std::vector<uint8_t>& bytes, size_t perInputByte) -> std::string {
        tamsel::tars::DecodeOptions options;
        options.memoryBase = 0;
        options.memoryPerInputByte = perInputByte;
        try {
            TupPacket::Parse(bytes, options);
        } catch (const tamsel::tars::DecodeError& e) {
            return e.what();
        }
        return "ok";
    };
    // The budget is that of the packet after its four length bytes.
    const auto exceeded = [](const std::vector<uint8_t>& bytes, size_t perInputByte) {
        return "memory budget exceeded: " + std::to_string((bytes.size() - 4) * perInputByte) + " bytes";
    };
    // A thousand short context entries: eight bytes each on the wire, over a hundred in memory.
    TupPacket many;
    for (int i = 0; i < 1000; ++i) many.context["k" + std::to_string(i)] = "";
    const auto manyBytes = many.Encode();
    EXPECT_EQ(budgetError(manyBytes, 8), exceeded(manyBytes, 8));
    EXPECT_EQ(budgetError(manyBytes, 64), "ok");
    EXPECT_EQ(TupPacket::Parse(manyBytes).context.size(), 1000u);
    // One large attribute: its copy counts, against what the header left of the budget.
    TupPacket large;
    large.Put("blob", std::vector<uint8_t>(10000, 7));
    const auto largeBytes = large.Encode();
    EXPECT_NE(budgetError(largeBytes, 1), "ok");
    EXPECT_EQ(budgetError(largeBytes, 2), "ok");
}
