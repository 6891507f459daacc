// Long-connection frames: the first frame of a process, byte for byte; the sequence counter and
// its wrap; records outside the packet table; frames without a network manager and without the
// header; taking pushed frames apart, including damaged ones; the integer helpers; the packet
// table in announcement order.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "bridge/NetDataUtil.h"
#include "bridge/TamselNetConfig.h"
#include "bridge/TamselPackConvter.h"
#include "core/cipher/ArgumentException.h"
#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "platform/host/InProcessHost.h"
#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "protocol/longconn/Events.h"
#include "protocol/longconn/Requests.h"
#include "tests/bridge/BridgeFakes.h"

namespace Tamsel {
namespace {

using Common::ArgumentException;
using Java::JavaValue;
using Strings = std::vector<std::string>;

// Wraps records into binary frames and takes frames apart again, comparing the bytes as hex text.
// A full frame is five big-endian 32-bit integers (packet number, app, sequence, header length,
// body length) followed by the encoded header and body. The header carries the sender's identity,
// which Wrap obtains through the network manager's channel from the scripted host, so most tests
// create a FakeNetMgr and script an identity before wrapping. The sequence counter and the header
// switch are static; the fixture puts them back so that the expected bytes do not depend on test
// order.
std::vector<uint8_t> Unhex(const std::string& text) { return tamsel::tars::FromHex(text).value(); }
std::string Hex(std::span<const uint8_t> bytes) { return tamsel::tars::ToHex(bytes); }

// Holds one scripted host object and the log lines of the framing code, so that a test can check
// both which host calls a frame caused and what was reported.
struct Frames : ::testing::Test {
    std::shared_ptr<Java::InProcessHost> host = std::make_shared<Java::InProcessHost>();
    std::shared_ptr<Java::ScriptedObject> hostChannel =
        std::make_shared<Java::ScriptedObject>(CallNativeChannel::kHostClass);
    Strings logLines;  // "level text" of the framing's tag
    void SetUp() override {
        TamselPackConvter::sSequence = TamselPackConvter::kSequenceRestart;  // as at the start of a process
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        // The factory hands out the same object every time, so answers scripted by a test reach
        // the channel and its calls can be read back here.
        host->RegisterClass(CallNativeChannel::kHostClass, [this] { return hostChannel; });
        Java::HostBridge::SetCurrent(host);
        Engine::Console::SetSink([](Engine::LogType, const std::string&) {});
        // The callback captures the fixture, so TearDown has to remove it before the fixture is
        // destroyed. Lines with other tags are dropped, which lets tests compare the whole list.
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            if (tag == TamselPackConvter::TAG) logLines.push_back(std::to_string(level) + " " + text);
        };
    }
    void TearDown() override {
        // Restored for every test because one of them turns it off, and a failed assertion there
        // could leave the body early.
        TamselPackConvter::WSS_Head_PLENTH_ENABLED = true;
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::Reset();
        Java::MainThreadDispatcher::Instance().ResetForTesting();
        Java::HostBridge::SetCurrent(nullptr);
    }
    // The host's PlenthId for the headers.
    void HostIdentity(int64_t userId) {
        tamsel::PlenthId id;
        id.lUserid(userId);
        id.sGuid("g");
        // The host passes the identity as text: the record's fields are encoded without an
        // enclosing struct, then put into Base64.
        hostChannel->Answer("getPlenthId", JavaValue::String(Base64::Encode(tamsel::tars::EncodeBare(id))));
    }
};

// With one field set the body is just two bytes, 20 2a: tag 2 with the one-byte integer type, then
// 42.
tamsel::TSendIMMessageReq Message() {
    tamsel::TSendIMMessageReq req;
    req.toUid(42);
    return req;
}

TEST_F(Frames, TheFirstFrameOfAProcessByteForByte) {
    Testing::FakeNetMgr netMgr;
    HostIdentity(10001);
    const auto frame = TamselPackConvter::Wrap(Message());
    // The lambda's shared pointer is a temporary that lives until the end of the full expression,
    // so the dereferenced header stays valid while it is encoded.
    const std::string header = Hex(tamsel::tars::EncodeBare(*[] {
        auto h = std::make_shared<tamsel::Header>();
        auto id = std::make_shared<tamsel::PlenthId>();
        id->lUserid(10001);
        id->sGuid("g");
        h->tId(id);
        return h;
    }()));
    const std::string body = Hex(tamsel::tars::EncodeBare(Message()));
    EXPECT_EQ(Hex(frame).substr(0, 24), "000017710000006300100001");  // 6001, app 99, sequence 1048577
    // Hex text has two digits per byte, so half its size is the byte length that the frame states.
    // The false argument selects big-endian order.
    EXPECT_EQ(Hex(frame), "000017710000006300100001" + Hex(TamselPackConvter::Int32ToBytes(header.size() / 2, false)) +
                              Hex(TamselPackConvter::Int32ToBytes(body.size() / 2, false)) + header + body);
    // 6001, 99, 1048577, H = 23, B = 2; the Header: struct begin at tag 0, the PlenthId's fields
    // (iIdType 0, lUserid 10001, sToken "", sGuid "g", ... testMode true, ... lcid 0), struct
    // end; the body: toUid 42 at tag 2 (tId and message are none).
    EXPECT_EQ(Hex(frame), "00001771000000630010000100000017000000020a0c11271126003601674c56006c76008c9001a600bc0b202a");
    // One host call per frame, for the sender's identity.
    ASSERT_EQ(hostChannel->Calls().size(), 1u);
    EXPECT_EQ(hostChannel->Calls()[0].method, "getPlenthId");
    EXPECT_TRUE(logLines.empty());
}

TEST_F(Frames, TheSequenceCounterWrapsAfterTheLargestInt) {
    Testing::FakeNetMgr netMgr;
    HostIdentity(1);
    const auto sequenceOf = [](const std::vector<uint8_t>& frame) {
        return TamselPackConvter::ReadHead(frame).sequence;
    };
    // The counter is raised before it is used: it starts at 1048576, so the first frame carries
    // 1048577.
    EXPECT_EQ(sequenceOf(TamselPackConvter::Wrap(Message())), 1048577);
    EXPECT_EQ(sequenceOf(TamselPackConvter::Wrap(Message())), 1048578);
    // The next frame takes 2147483647. The one after it cannot go higher and carries the restart
    // value 1048576 itself, a number that the first frame of a process skips.
    TamselPackConvter::sSequence = std::numeric_limits<int32_t>::max() - 1;
    EXPECT_EQ(sequenceOf(TamselPackConvter::Wrap(Message())), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(sequenceOf(TamselPackConvter::Wrap(Message())), 1048576);
    EXPECT_EQ(sequenceOf(TamselPackConvter::Wrap(Message())), 1048577);
}

TEST_F(Frames, ARecordOutsideThePacketTableMakesNoFrameAndLeavesTheCounter) {
    Testing::FakeNetMgr netMgr;
    // The packet number is looked up before anything else is spent: an unlisted record returns an
    // empty frame, uses up no sequence number and asks the host for no identity.
    EXPECT_TRUE(TamselPackConvter::Wrap(tamsel::UserBase()).empty());
    EXPECT_EQ(logLines, Strings{"5 No uri for class:UserBase when Wrap"});
    EXPECT_EQ(TamselPackConvter::sSequence, 1048576);
    EXPECT_TRUE(hostChannel->Calls().empty());
}

TEST_F(Frames, WithoutANetworkManagerTheHeaderIsEmpty) {
    // No FakeNetMgr exists here, so there is no channel to ask for an identity. The problem is
    // logged and the frame is still built.
    const auto frame = TamselPackConvter::Wrap(tamsel::TQueryConnectStatusReq());
    EXPECT_EQ(logLines, Strings{"5 NetMgr doesNot exist!"});
    const auto head = TamselPackConvter::ReadHead(frame);
    EXPECT_EQ(head.uri, 210);
    EXPECT_EQ(head.app, 99);
    EXPECT_EQ(head.sequence, 1048577);
    EXPECT_EQ(head.headerLength, 0);
    // The header length is written even when it is 0, so the fixed part keeps its five integers, 5
    // * 4 = 20 bytes, and the body follows directly.
    EXPECT_EQ(frame.size(), 20u + static_cast<size_t>(head.bodyLength));
}

TEST_F(Frames, WithoutTheHeaderSwitchAFrameHasFourIntegers) {
    // Wrap and Unwrap both read this switch, so the two ends of a connection have to agree on it:
    // with it off there is no header length field, and the body starts at byte 16 instead of 20.
    TamselPackConvter::WSS_Head_PLENTH_ENABLED = false;
    Testing::FakeNetMgr netMgr;
    HostIdentity(1);
    const auto frame = TamselPackConvter::Wrap(Message());
    const std::string body = Hex(tamsel::tars::EncodeBare(Message()));
    EXPECT_EQ(Hex(frame),
              "000017710000006300100001" + Hex(TamselPackConvter::Int32ToBytes(body.size() / 2, false)) + body);
    const auto unwrapped = TamselPackConvter::Unwrap(frame);
    ASSERT_TRUE(unwrapped);
    // The records are compared through their JSON text, which covers every field, including those
    // left at their defaults.
    EXPECT_EQ(tamsel::tars::ToJson(*unwrapped->record), tamsel::tars::ToJson(Message()));
}

TEST_F(Frames, UnwrapsAPushedGiftEvent) {
    // 719, app 99, sequence 5, a 2-byte header (skipped unread), a body length that is wrong,
    // and the body: roomId 3001 at tag 1, toUids [5] at tag 2, quanlity 2 at tag 4.
    const auto frame = Unhex(
        "000002cf0000006300000005000000020000ffff0a0b"
        "110bb9"
        "2900010005"
        "4002");
    // The body is read from byte 20 + 2 = 22. The stated length of 65535 exceeds what is there,
    // yet it does not stop the record from being read and only shows up in the log line.
    const auto unwrapped = TamselPackConvter::Unwrap(frame);
    ASSERT_TRUE(unwrapped);
    EXPECT_EQ(unwrapped->uri, 719);
    EXPECT_STREQ(unwrapped->record->Info()->name, "TGiftEvent");
    // Fields missing from the body keep their defaults: null for a struct, 0 for a number, an
    // empty map.
    EXPECT_EQ(tamsel::tars::ToJson(*unwrapped->record),
              R"({"sender":null,"roomId":3001,"toUids":[5],"goods":null,"quanlity":2,"roomHostPoints":0,)"
              R"("receiverPoints":{},"relationPoints":{}})");
    EXPECT_EQ(logLines, Strings{"2 Unwrap uri:719, app:99, sequence:5, length:65535"});
}

TEST_F(Frames, DamagedFramesRaiseArgumentErrors) {
    // The first three integers are valid, so the cases built on this fail at the lengths. With
    // only a header length added the frame has 16 bytes and lacks the fifth integer; a header
    // length of 5 with two bytes left points past the end; 7fffffff is 2147483647, where adding
    // the 20 fixed bytes in 32 bits would overflow.
    const std::string head = "000002cf0000006300000001";  // 719, 99, 1
    const struct {
        std::string hex;
        const char* why;
    } cases[] = {
        {"", "empty"},
        {"000002cf", "one integer"},
        {head + "00000000", "no body length"},
        {head + "ffffffff00000000", "a negative header length"},
        {head + "0000000500000000" + "0a0b", "a header past the end"},
        {head + "7fffffff00000000", "a header length past every frame"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_THROW(TamselPackConvter::Unwrap(Unhex(c.hex)), ArgumentException);
    }
    // The class lookup comes before the header check: an unknown number is still named.
    logLines.clear();
    // 270f is 9999, which has no class. The header length of -1 would raise an error for a known
    // number, but here the result is empty and both log lines appear.
    EXPECT_FALSE(TamselPackConvter::Unwrap(Unhex("0000270f0000006300000001ffffffff00000000")));
    EXPECT_EQ(logLines,
              (Strings{"2 Unwrap uri:9999, app:99, sequence:1, length:0", "5 No class for uri:9999 when unwrap"}));
    // A body that does not read as the record.
    EXPECT_THROW(TamselPackConvter::Unwrap(Unhex(head + "0000000000000003" + "060161")), tamsel::tars::DecodeError);
}

TEST(FrameIntegers, BothByteOrders) {
    EXPECT_EQ(TamselPackConvter::BytesToInt32(std::vector<uint8_t>{0x00, 0x00, 0x17, 0x71}, false), 6001);
    // Little-endian reads the lowest byte first: 0x71 + 0x17 * 256 = 113 + 5888 = 6001. The fifth
    // byte is ignored, so a longer input is allowed.
    EXPECT_EQ(TamselPackConvter::BytesToInt32(std::vector<uint8_t>{0x71, 0x17, 0x00, 0x00, 0xFF}, true), 6001);
    // The top bit is the sign, so a length field can come out negative and has to be checked by
    // whoever reads it.
    EXPECT_EQ(TamselPackConvter::BytesToInt32(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFE}, false), -2);
    EXPECT_EQ(TamselPackConvter::Int32ToBytes(0x100001, false), (std::array<uint8_t, 4>{0x00, 0x10, 0x00, 0x01}));
    EXPECT_EQ(TamselPackConvter::Int32ToBytes(0x100001, true), (std::array<uint8_t, 4>{0x01, 0x00, 0x10, 0x00}));
    // Fewer than four bytes is an error and is not padded.
    EXPECT_THROW(TamselPackConvter::BytesToInt32(std::vector<uint8_t>{1, 2, 3}, false), ArgumentException);
}

TEST(NetConfig, ThePacketTableInAnnouncementOrder) {
    // The order is neither numeric nor grouped: 6001 stands between 709 and 729. The whole list is
    // compared by position, so an added, removed or moved entry has to be changed here too.
    const int32_t expected[] = {701,  702,  703, 704, 705,  706,  707,  708,  709,  6001, 729,
                                6002, 6004, 710, 719, 711,  712,  7100, 7101, 715,  718,  6005,
                                721,  6003, 210, 211, 2001, 2002, 7110, 7300, 7301, 2003, 7103};
    std::vector<int32_t> numbers;
    for (const auto& e : TamselNetConfig::UriClasses()) numbers.push_back(e.packet);
    EXPECT_EQ(numbers, std::vector<int32_t>(std::begin(expected), std::end(expected)));
    EXPECT_STREQ(TamselNetConfig::GetTarsByUri(7103)->name, "TRoomTopIncrementRankUpdate");
    // An unknown number gives a null class and an unlisted record gives -1; these are the results
    // behind the "No class" and "No uri" log lines of the framing tests.
    EXPECT_EQ(TamselNetConfig::GetTarsByUri(9999), nullptr);
    EXPECT_EQ(TamselNetConfig::GetUriByTars(tamsel::UserBase()), -1);
    EXPECT_EQ(TamselNetConfig::GetUriByTars(tamsel::TGiftEvent()), 719);
    EXPECT_EQ(std::string(TamselNetConfig::HttpServant), "tamselui");
    const std::string url = TamselNetConfig::HttpTestURL;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_EQ(url.substr(url.size() - 4), "/tup");
    // A null argument is accepted and gives 1.
    EXPECT_EQ(NetDataUtil::GetPellixStateId(nullptr), 1);
}

}  // namespace
}  // namespace Tamsel
