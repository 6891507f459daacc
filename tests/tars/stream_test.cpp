// The Tars output and input streams: write rules, read rules, limits and strict UTF-8.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/InputStream.h"
#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/shared/User.h"

namespace {

using tamsel::tars::DecodeError;
using tamsel::tars::DecodeOptions;
using tamsel::tars::InputStream;
using tamsel::tars::OutputStream;

std::string Hex(std::span<const uint8_t> bytes) { return tamsel::tars::ToHex(bytes); }
std::vector<uint8_t> Unhex(const std::string& text) { return tamsel::tars::FromHex(text).value(); }

// A hand-written record for the codec's own tests: {0 int a, 1 string b}.
class Pair final : public tamsel::TarsStruct {
public:
    int32_t a = 0;
    std::string b;
    void WriteTo(OutputStream& os) const override {
        os.WriteInt32(a, 0);
        os.WriteString(b, 1);
    }
    void ReadFrom(InputStream& is) override {
        if (is.Find(0)) a = is.ReadInt32();
        if (is.Find(1)) is.ReadString(b);
    }
    void Display(std::string& out, int) const override { out += std::to_string(a) + "," + b; }
};

struct IntCase {
    int64_t value;
    const char* hex;
};

TEST(OutputStream, SmallestIntegerWidths) {
    const IntCase cases[] = {
        {0, "0c"},
        {1, "0001"},
        {-1, "00ff"},
        {127, "007f"},
        {-128, "0080"},
        {128, "010080"},
        {-129, "01ff7f"},
        {32767, "017fff"},
        {-32768, "018000"},
        {32768, "0200008000"},
        {-32769, "02ffff7fff"},
        {2147483647, "027fffffff"},
        {-2147483648LL, "0280000000"},
        {2147483648LL, "030000000080000000"},
        {-2147483649LL, "03ffffffff7fffffff"},
        {INT64_MAX, "037fffffffffffffff"},
        {INT64_MIN, "038000000000000000"},
    };
    OutputStream os;
    for (const IntCase& c : cases) {
        os.Clear();
        os.WriteInt64(c.value, 0);
        EXPECT_EQ(Hex(os.Bytes()), c.hex) << c.value;
        InputStream is(os.Bytes());
        ASSERT_TRUE(is.Find(0));
        EXPECT_EQ(is.ReadInt64(), c.value);
    }
}

TEST(OutputStream, HeadsBoolsFloatsAndTags) {
    OutputStream os;
    os.WriteBool(true, 1);
    os.WriteBool(false, 2);
    os.WriteFloat(1.5f, 14);
    os.WriteDouble(-2.0, 15);
    os.WriteInt32(0, 28);
    os.WriteInt32(5, 255);
    EXPECT_EQ(Hex(os.Bytes()), "1001" "2c" "e43fc00000" "f50fc000000000000000" "fc1c" "f0ff05");
    EXPECT_THROW(os.WriteInt32(1, 256), tamsel::tars::EncodeError);
    try {
        os.WriteHead(tamsel::tars::TarsType::Zero, 300);
    } catch (const tamsel::tars::EncodeError& e) {
        EXPECT_STREQ(e.what(), "tag is too large: 300");
    }
    const auto input = Unhex("e43fc00000f50fc000000000000000");
    InputStream is(input);
    ASSERT_TRUE(is.Find(14));
    EXPECT_EQ(is.ReadFloat(), 1.5f);
    ASSERT_TRUE(is.Find(15));
    EXPECT_EQ(is.ReadDouble(), -2.0);
}

TEST(OutputStream, BytesInPlaceMatchBytesWritten) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{127}, size_t{128}, size_t{40000}, size_t{70000}}) {
        std::vector<uint8_t> payload(n);
        for (size_t i = 0; i < n; ++i) payload[i] = static_cast<uint8_t>(i * 7);
        OutputStream a, b;
        a.WriteInt32(9, 0);
        a.WriteBytes(payload, 20);
        a.WriteInt32(1, 1);
        b.WriteInt32(9, 0);
        const size_t mark = b.BeginBytes(20);
        b.WriteRaw(payload.data(), payload.size());
        b.EndBytes(mark);
        b.WriteInt32(1, 1);
        EXPECT_EQ(Hex(a.Bytes()), Hex(b.Bytes())) << n;
        InputStream is(b.Bytes());
        ASSERT_TRUE(is.Find(20));
        const auto got = is.ReadBytes();
        EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), payload);
    }
}

TEST(OutputStream, ReusedStreamKeepsItsBuffer) {
    Pair p;
    p.a = 300;
    p.b = std::string(1000, 'z');
    OutputStream os;
    os.WriteStruct(p, 0);
    const uint8_t* first = os.data();
    const std::string bytes = Hex(os.Bytes());
    for (int i = 0; i < 10; ++i) {
        os.Clear();
        os.WriteStruct(p, 0);
        EXPECT_EQ(os.data(), first);
        EXPECT_EQ(Hex(os.Bytes()), bytes);
    }
    OutputStream moved = std::move(os);
    EXPECT_EQ(moved.data(), first);
    EXPECT_EQ(os.size(), 0u);
}

TEST(InputStream, StrictUtf8) {
    using tamsel::tars::IsValidUtf8;
    EXPECT_TRUE(IsValidUtf8(""));
    EXPECT_TRUE(IsValidUtf8("plain ascii text that is longer than eight bytes"));
    EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3)));
    EXPECT_TRUE(IsValidUtf8("\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"));
    EXPECT_TRUE(IsValidUtf8("\x14\x41"));
    for (const char* bad : {"\x80", "\xBF", "\xC0\x80", "\xC1\xBF", "\xC2", "\xC2\x41", "\xE0\x80\x80", "\xE0\x9F\xBF",
                            "\xED\xA0\x80", "\xED\xBF\xBF", "\xF0\x80\x80\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
                            "\xF5\x80\x80\x80", "\xFF", "\xE4\xB8", "abcdefgh\xE4\xB8"}) {
        EXPECT_FALSE(IsValidUtf8(bad)) << Hex(std::span(reinterpret_cast<const uint8_t*>(bad), std::strlen(bad)));
    }
}

std::string ErrorOf(const std::vector<uint8_t>& bytes, const DecodeOptions& options = tamsel::tars::kDefaultDecodeOptions,
                    bool wrapped = true) {
    Pair p;
    try {
        if (wrapped) {
            tamsel::tars::DecodeWrapped(bytes, p, options);
        } else {
            tamsel::tars::DecodeBare(bytes, p, options);
        }
    } catch (const DecodeError& e) {
        return e.what();
    }
    return "ok";
}

// A wrapped Pair whose unknown field 5 opens `levels` nested structures.
std::vector<uint8_t> DeepStructs(int levels) {
    std::vector<uint8_t> v = {0x0A, 0x00, 0x01};
    for (int i = 0; i < levels; ++i) v.push_back(i == 0 ? 0x5A : 0x0A);
    for (int i = 0; i < levels; ++i) v.push_back(0x0B);
    v.push_back(0x0B);
    return v;
}

// The same with nested lists of one element each.
std::vector<uint8_t> DeepLists(int levels) {
    std::vector<uint8_t> v = {0x0A, 0x00, 0x01};
    for (int i = 0; i < levels; ++i) {
        v.push_back(i == 0 ? 0x59 : 0x09);
        v.push_back(0x00);
        v.push_back(0x01);
    }
    v.push_back(0x0C);
    v.push_back(0x0B);
    return v;
}

// Hand-written records that count how many of them are alive: {0 int a, 1 list of Counted}
// in a holder {0 list of Counted}.
class Counted final : public tamsel::TarsStruct {
public:
    static inline int live = 0;
    int32_t a = 0;
    std::shared_ptr<std::vector<std::shared_ptr<Counted>>> inner;
    Counted() { ++live; }
    ~Counted() override { --live; }
    void WriteTo(OutputStream&) const override {}
    void ReadFrom(InputStream& is) override {
        InputStream::Fields(is).Read(0, a);
        is.Read(1, inner);
    }
};
struct Holder final : public tamsel::TarsStruct {
    std::shared_ptr<std::vector<std::shared_ptr<Counted>>> items;
    void WriteTo(OutputStream&) const override {}
    void ReadFrom(InputStream& is) override { is.Read(0, items); }
};

// Texts of generated records, short or long, ASCII or not, under a one- or two-byte head: the
// valid ones read as they are, the invalid ones fail where their text starts.
TEST(InputStream, TextsOfGeneratedRecordsAreCheckedWhateverTheirForm) {
    const std::string longAscii(40, 'a'), longUtf8 = std::string(20, 'b') + "\xE5\xB0\x8F\xE6\x98\x8E";
    for (const std::string& text : {std::string("\xE5\xB0\x8F"), longAscii, longUtf8}) {
        tamsel::UserBase user;
        user.nickName(text);
        user.district(text);
        tamsel::UserBase back;
        tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(user), back);
        EXPECT_EQ(back.nickName(), text);
        EXPECT_EQ(back.district(), text);
    }
    struct Bad {
        std::string hex, where;
    };
    for (const Bad& bad : {Bad{"16 03 61 62 E4", "UserBase.nickName, tag 1"},
                           Bad{"16 14 " + std::string(38, '6') + "E4", "UserBase.nickName, tag 1"},
                           Bad{"F6 11 14 " + std::string(38, '6') + "C0", "UserBase.district, tag 17"}}) {
        try {
            tamsel::UserBase back;
            tamsel::tars::DecodeBare(Unhex(bad.hex), back);
            ADD_FAILURE() << bad.hex;
        } catch (const DecodeError& e) {
            EXPECT_STREQ(e.what(), "invalid utf-8 in string");
            EXPECT_EQ(e.offset(), bad.hex[0] == 'F' ? 3u : 2u);
            EXPECT_EQ(e.where(), bad.where);
        }
    }
}

// Records of a list wait on a per-thread stack until the list's buffer is taken, up to 4096
// of them in all; longer lists, and lists within lists past that, take their buffers first.
// Either way every record lands in its place, and a failure inside leaves no record behind.
TEST(InputStream, ListsOfRecordsOfEveryLengthKeepTheirOrder) {
    const auto users = [](size_t n, size_t bigAt, size_t bigTags) {
        tamsel::UserBaseList list;
        auto bases = std::make_shared<std::vector<std::shared_ptr<tamsel::UserBase>>>();
        for (size_t i = 0; i < n; ++i) {
            auto u = std::make_shared<tamsel::UserBase>();
            u->uid(static_cast<int64_t>(i));
            auto tags = std::make_shared<std::vector<std::shared_ptr<tamsel::Tag>>>();
            for (size_t k = 0; k < (i == bigAt ? bigTags : 1); ++k) {
                auto tag = std::make_shared<tamsel::Tag>();
                tag->tagId(static_cast<int32_t>(i * 1000 + k));
                tags->push_back(tag);
            }
            u->userTags(tags);
            bases->push_back(u);
        }
        list.bases(bases);
        return tamsel::tars::EncodeBare(list);
    };
    struct Case {
        size_t users, bigAt, bigTags;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 3}, Case{4096, 0, 0}, Case{4050, 4000, 200}, Case{5000, 10, 300}}) {
        SCOPED_TRACE(c.users);
        const auto bytes = users(c.users, c.bigAt, c.bigTags);
        tamsel::UserBaseList back;
        tamsel::tars::DecodeBare(bytes, back);
        ASSERT_EQ(back.bases()->size(), c.users);
        EXPECT_EQ(tamsel::tars::EncodeBare(back), bytes);
    }
    // Cut inside a list within a list: the records read so far go with the failed decode.
    const auto cut = Unhex("09 0003 0a 00 01 0b 0a 00 05 19 0002 0a 00 02 0b 0a 00 03 0b 0b 0a 19 0001 0a 00");
    for (int round = 0; round < 2; ++round) {
        Holder back;
        InputStream is(cut);
        EXPECT_THROW(back.ReadFrom(is), DecodeError);
        EXPECT_EQ(Counted::live, 0);
    }
    Holder good;
    const auto bytes = Unhex("09 0002 0a 00 01 0b 0a 19 0001 0a 00 02 0b 0b");
    InputStream is(bytes);
    good.ReadFrom(is);
    EXPECT_EQ(Counted::live, 3);
    ASSERT_EQ(good.items->size(), 2u);
    EXPECT_EQ((*good.items)[1]->inner->at(0)->a, 2);
}

// An empty list is made on the field's fast path; it still counts as a level of nesting.
TEST(Limits, AnEmptyListIsALevelOfNesting) {
    const auto bytes = Unhex("09 0001 0a 19 0c 0b");  // a list of one record holding an empty list
    for (const uint32_t depth : {2u, 3u}) {
        DecodeOptions options;
        options.maxDepth = depth;
        InputStream is(bytes, options);
        Holder holder;
        if (depth == 2) {
            EXPECT_THROW(holder.ReadFrom(is), DecodeError);
        } else {
            holder.ReadFrom(is);
            ASSERT_TRUE((*holder.items)[0]->inner);
            EXPECT_TRUE((*holder.items)[0]->inner->empty());
            EXPECT_TRUE(is.AtEnd());
        }
    }
}

TEST(Limits, NestingDepthIsCappedAt64) {
    // The wrapped record is level 1, so 63 nested levels inside it make 64.
    EXPECT_EQ(ErrorOf(DeepStructs(63)), "ok");
    EXPECT_EQ(ErrorOf(DeepStructs(64)), "nesting too deep: more than 64 levels");
    EXPECT_EQ(ErrorOf(DeepLists(63)), "ok");
    EXPECT_EQ(ErrorOf(DeepLists(64)), "nesting too deep: more than 64 levels");
    // Far deeper input fails the same way, without exhausting the stack.
    EXPECT_EQ(ErrorOf(DeepStructs(100000)), "nesting too deep: more than 64 levels");
    EXPECT_EQ(ErrorOf(DeepLists(100000)), "nesting too deep: more than 64 levels");
    DecodeOptions shallow;
    shallow.maxDepth = 3;
    EXPECT_EQ(ErrorOf(DeepStructs(2), shallow), "ok");
    EXPECT_EQ(ErrorOf(DeepStructs(3), shallow), "nesting too deep: more than 3 levels");
}

TEST(Limits, InputSizeAndStringLength) {
    DecodeOptions small;
    small.maxInputSize = 4;
    EXPECT_EQ(ErrorOf(Unhex("0c 16 01 61"), small, false), "ok");
    EXPECT_EQ(ErrorOf(Unhex("0c 16 02 61 62"), small, false), "input too large: 5");
    DecodeOptions shortStrings;
    shortStrings.maxStringLength = 3;
    EXPECT_EQ(ErrorOf(Unhex("0c 17 00 00 00 03 61 62 63"), shortStrings, false), "ok");
    EXPECT_EQ(ErrorOf(Unhex("0c 17 00 00 00 04 61 62 63 64"), shortStrings, false), "string too long: 4");
    // A skipped string obeys the same limit.
    EXPECT_EQ(ErrorOf(Unhex("0c 07 00 00 00 04 61 62 63 64 16 00"), shortStrings, false), "string too long: 4");
}

TEST(Limits, CountsAreCheckedAgainstTheBytesLeft) {
    // A list of a billion elements announced in seven bytes is refused before any reservation.
    EXPECT_EQ(ErrorOf(Unhex("0a 00 01 59 02 3b 9a ca 00 0b"), tamsel::tars::kDefaultDecodeOptions), "size invalid: 1000000000");
    EXPECT_EQ(ErrorOf(Unhex("0a 00 01 58 02 00 00 00 04 0c 0c 0c 0c 0c 0b")), "size invalid: 4");
    // A struct end where a skipped map's value is due.
    EXPECT_EQ(ErrorOf(Unhex("0a 00 01 58 00 01 0c 0b 0b")), "require field not exist.");
    EXPECT_EQ(ErrorOf(Unhex("0a 00 01 58 01 00 02 0c 0c 0c 0c 0b")), "ok");
    const auto one = Unhex("00");
    InputStream is(one);
    EXPECT_EQ(is.ReserveHint(10), 10u);
    EXPECT_EQ(is.ReserveHint(size_t{1} << 40), tamsel::tars::kDefaultDecodeOptions.maxReserve);
}

// A UserBaseList of `count` empty UserBase records: two bytes each on the wire.
std::vector<uint8_t> EmptyUsers(uint32_t count) {
    std::vector<uint8_t> v = {0x09, 0x02};  // the list head, then its count as a four-byte integer
    for (int shift = 24; shift >= 0; shift -= 8) v.push_back(static_cast<uint8_t>(count >> shift));
    for (uint32_t i = 0; i < count; ++i) {
        v.push_back(0x0A);
        v.push_back(0x0B);
    }
    return v;
}

TEST(Limits, TheDecodedMemoryStaysWithinTheBudget) {
    // A million empty records, 2 MB on the wire, would take over 500 MB in memory: refused at
    // the list's count, before anything is reserved.
    const auto hostile = EmptyUsers(1000000);
    ASSERT_EQ(hostile.size(), 2000006u);
    const size_t budget = tamsel::tars::kDefaultDecodeOptions.MemoryBudget(hostile.size());
    EXPECT_EQ(budget, 64u * 2000006u + (1u << 20));
    try {
        tamsel::UserBaseList list;
        tamsel::tars::DecodeBare(hostile, list);
        FAIL() << "decoded";
    } catch (const DecodeError& e) {
        EXPECT_EQ(std::string(e.what()), "memory budget exceeded: " + std::to_string(budget) + " bytes");
        EXPECT_EQ(e.offset(), 6u);
        EXPECT_EQ(e.where(), "UserBaseList.bases, tag 0");
    }
    // The default leaves room for many sparse records: a thousand empty ones read.
    tamsel::UserBaseList few;
    tamsel::tars::DecodeBare(EmptyUsers(1000), few);
    EXPECT_EQ(few.bases()->size(), 1000u);
    // The budget is a setting: the rule's parts, and its cap.
    DecodeOptions roomy;
    roomy.memoryPerInputByte = 1024;
    roomy.memoryCap = size_t{1} << 30;
    tamsel::UserBaseList many;
    tamsel::tars::DecodeBare(EmptyUsers(100000), many, roomy);
    EXPECT_EQ(many.bases()->size(), 100000u);
    DecodeOptions tight;
    tight.memoryBase = 0;
    tight.memoryPerInputByte = 0;
    tamsel::TinyUser user;  // a text beyond the small buffer counts
    EXPECT_THROW(tamsel::tars::DecodeBare(Unhex("16 14" + std::string(40, '6')), user, tight), DecodeError);
    EXPECT_NO_THROW(tamsel::tars::DecodeBare(Unhex("16 0F" + std::string(30, '6')), user, tight));
    EXPECT_EQ(roomy.MemoryBudget(SIZE_MAX), roomy.memoryCap);  // no overflow on the way
}

TEST(Limits, OptionsAreKeptByValue) {
    // A stream made with a temporary options object keeps its own copy.
    const auto bytes = DeepStructs(3);
    InputStream is(bytes, [] {
        DecodeOptions shallow;
        shallow.maxDepth = 3;
        return shallow;
    }());
    EXPECT_EQ(is.Options().maxDepth, 3u);
    Pair p;
    is.Require(0);
    EXPECT_THROW(is.ReadStruct(p), DecodeError);
}

TEST(Limits, EveryFailureIsADecodeErrorWithAnOffset) {
    try {
        Pair p;
        tamsel::tars::DecodeWrapped(Unhex("0a 00 01 16 05 61"), p);
        FAIL();
    } catch (const DecodeError& e) {
        EXPECT_STREQ(e.what(), "read file to end");
        EXPECT_EQ(e.offset(), 5u);
    }
}

}  // namespace
