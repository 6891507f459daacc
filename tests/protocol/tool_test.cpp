// The tamsel-tool tars commands and their output shapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "protocol/Registry.h"
#include "protocol/longconn/PacketTable.h"
#include "tests/protocol/test_util.h"

namespace {

using testutil::Result;

// Runs tamsel-tool with `input` on standard input; standard error goes to `err`.
Result RunTool(const std::string& args, const std::string& input, std::string* err = nullptr) {
    // Files of their own per test and call: ctest runs the tests in parallel.
    static int calls = 0;
    // The counter keeps calls within one test apart and the process id keeps separate runs of the
    // same test apart, giving names such as tamsel_tool_Records_4711_1. current_test_info() is
    // null outside a running test, so call this only from a test body.
    const std::string stem = ::testing::TempDir() + "tamsel_tool_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             "_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    const std::string in = stem + ".in";
    const std::string errFile = stem + ".err";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the shell opens it. A named stream could leave the tool reading a file that
    // is still empty.
    std::ofstream(in) << input;
    // The arguments are pasted in unquoted, so the shell splits them into words and strips quotes:
    // '{}' in a table row reaches the tool as {}. Standard error needs its own redirect because
    // popen captures standard output alone.
    const std::string command = std::string(TAMSEL_TOOL) + " " + args + " < " + in + " 2> " + errFile;
    // RunCommand reads to the end of the pipe and then waits for the process, so the error file is
    // complete once this returns. A tool killed by a signal gives code -1, which matches none of
    // the codes expected here.
    const Result r = testutil::RunCommand(command);
    if (err) {
        std::ifstream e(errFile);
        // Assigning replaces the old contents, so a test can pass the same string to several calls
        // and see the last call's text alone.
        err->assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    }
    std::remove(in.c_str());
    std::remove(errFile.c_str());
    return r;
}

TEST(Tool, Records) {
    const Result r = RunTool("tars records", "");
    EXPECT_EQ(r.code, 0);
    std::string expected;
    // The expected text comes from the registry the tests link, in its own order, so a newly
    // registered record needs no edit here, but a tool that lists in another order fails.
    for (const auto* info : tamsel::protocol::AllRecords()) expected += std::string(info->name) + "\n";
    EXPECT_EQ(r.out, expected);
    // Literal names back up the generated text: if the registry came back empty, the comparison
    // above could still pass, but this could not. It also requires the two names on adjacent
    // lines.
    EXPECT_NE(r.out.find("UserBase\nUserBaseList\n"), std::string::npos);
}

TEST(Tool, Describe) {
    Result r = RunTool("tars describe UserId", "");
    EXPECT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    // An assertion that stops the test, because the lines below index into a const array, where an
    // index past the end is undefined. Eight fields means tags 0 to 7, which agrees with the
    // USER_ID bytes in examples_test.cpp, where 50 01 is testMode starting as true.
    ASSERT_EQ(j.size(), 8u);
    EXPECT_EQ(j[0], nlohmann::json::parse(R"({"tag":0,"name":"uid","type":"int64","start":0})"));
    EXPECT_EQ(j[1], nlohmann::json::parse(R"({"tag":1,"name":"guid","type":"string","start":""})"));
    EXPECT_EQ(j[5], nlohmann::json::parse(R"({"tag":5,"name":"testMode","type":"bool","start":true})"));
    // Comparing parsed JSON ignores key order and spacing. This looks in the raw text, so it fixes
    // the order tag, name, type, start and the compact form of each entry.
    EXPECT_NE(r.out.find(R"({"tag":0,"name":"uid","type":"int64","start":0})"), std::string::npos);

    r = RunTool("tars describe UserBase", "");
    const auto u = nlohmann::json::parse(r.out);
    // A list field starts as null rather than as an empty list, and its type spells out the
    // element record. In the next check a nested record's type is just that record's name.
    EXPECT_EQ(u[18], nlohmann::json::parse(R"({"tag":18,"name":"userTags","type":"list of Tag","start":null})"));
    EXPECT_EQ(u[8]["type"], "PellixState");

    // A map whose values are maps: the inner map in parentheses, as our reference tables write it.
    r = RunTool("tars describe RoomSeatMap", "");
    // Comparing the whole array also proves that the record has this one field. The raw string
    // needs its j delimiter because the type text ends in a parenthesis followed by a quote, which
    // would close a plain raw string early.
    EXPECT_EQ(nlohmann::json::parse(r.out),
              nlohmann::json::parse(R"j([{"tag":0,"name":"typeIdxSeatMap","type":"map int32 to (map int32 to SeatUser)","start":null}])j"));

    std::string err;
    r = RunTool("tars describe Nope", "", &err);
    EXPECT_NE(r.code, 0);
    EXPECT_NE(err.find("Nope"), std::string::npos);
}

TEST(Tool, EncodeDecodeDisplay) {
    Result r = RunTool("tars encode PageReq", R"({"offset":1,"size":20})");
    EXPECT_EQ(r.code, 0);
    // Each head byte holds the tag in its high four bits and the type in its low four. So 00 01 is
    // tag 0, a one-byte integer, value 1, and 10 14 is tag 1 with 0x14, which is 20.
    EXPECT_EQ(r.out, "00011014\n");
    r = RunTool("tars encode PageReq --wrapped", R"({"offset":1,"size":20})");
    // Wrapping puts 0a (struct begin, tag 0) before the same bytes and 0b (struct end) after them.
    EXPECT_EQ(r.out, "0a000110140b\n");
    // Spaces and a final newline between the digits are skipped, and the wrapped case below shows
    // that upper-case digits are read too, though the tool writes lower case.
    r = RunTool("tars decode PageReq", "00 01 10 14\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"offset\":1,\"size\":20}\n");
    r = RunTool("tars decode PageReq --wrapped", "0A000110140B");
    EXPECT_EQ(r.out, "{\"offset\":1,\"size\":20}\n");
    // 0c is tag 0 with type 12, the zero type: the value is in the head itself and no payload
    // follows, so offset shows as 0 and the next byte is already the head of size.
    r = RunTool("tars display PageReq", "0c1014");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "\toffset: 0\n\tsize: 20\n");
}

TEST(Tool, MalformedInputExitsOneWithTheDecodeError) {
    std::string err;
    // 06 is tag 0 with the short string type, then length 1 and the letter a. PageReq has an
    // integer at tag 0, so the head alone is enough to refuse it.
    Result r = RunTool("tars decode PageReq", "0601 61", &err);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(err.find("type mismatch."), std::string::npos) << err;
    // 16 05 announces a string of five bytes at tag 1, but only two follow, so the read runs past
    // the end of the input.
    r = RunTool("tars decode UserId", "1605 6162", &err);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(err.find("read file to end"), std::string::npos) << err;
    r = RunTool("tars decode PageReq", "0g", &err);
    EXPECT_EQ(r.code, 1);
    // Encoding fails with the same code as decoding: a string where the record has an integer is
    // refused, not converted.
    r = RunTool("tars encode PageReq", "{\"offset\":\"x\"}", &err);
    EXPECT_EQ(r.code, 1);
}

// Each input and the one line it gets on standard error: decode failures keep the codec's
// texts and say where they happened (record, field, tag), bad hex says where and why, empty
// input is refused, JSON errors give the full path, and JSON members the record does not have
// are named in a warning while the rest still encodes.
struct Message {
    const char* args;
    const char* input;
    // 0 for success, even with warnings; 1 when the command line is fine but its input is refused;
    // 2 when the command, record name, option or operand is wrong. The name is checked before the
    // input: tup-reply Nope with empty input gives 2, not 1.
    int code;
    const char* out;  // standard output, or null when it does not matter
    const char* err;  // all of standard error
};

// Byte positions count from 0 over the whole input, the wrapping 0A included. In 00 01 16 05 61 62
// the string's head is at 2 and its length at 3, so the failed read of five bytes is reported at
// 4. In 69 00 FF the list count is a one-byte integer, FF reads as -1, and the error is placed at
// 3, just after the count. Texts are compared exactly, so a changed wording or order of warnings
// needs its row changed too.
const Message kMessages[] = {
    {"tars decode UserBase", "00 01 16 05 61 62", 1, "",
     "tamsel-tool tars decode: decode error at byte 4 (UserBase.nickName, tag 1): read file to end\n"},
    {"tars decode PageReq", "0601 61", 1, "",
     "tamsel-tool tars decode: decode error at byte 0 (PageReq.offset, tag 0): type mismatch.\n"},
    {"tars decode PageReq", "00 01 FE", 1, "",
     "tamsel-tool tars decode: decode error at byte 2 (PageReq): read file to end\n"},
    {"tars decode Tag", "69 00 01 0C", 1, "",
     "tamsel-tool tars decode: decode error at byte 3 (Tag.countryCodes, tag 6): type mismatch.\n"},
    {"tars decode Tag", "69 00 FF", 1, "",
     "tamsel-tool tars decode: decode error at byte 3 (Tag.countryCodes, tag 6): size invalid: -1\n"},
    {"tars display UserBase --wrapped", "0A 8A 06 03 61 0B 0B", 1, "",
     "tamsel-tool tars display: decode error at byte 2 (PellixState.id, tag 0): type mismatch.\n"},
    {"tars decode UserBase --wrapped", "0A 00 01 FE 1E 0B", 1, "",
     "tamsel-tool tars decode: decode error at byte 3 (UserBase, tag 30): invalid type.\n"},
    {"tars decode PageReq --wrapped", "0A 00 01", 1, "",
     "tamsel-tool tars decode: decode error at byte 3 (PageReq): read file to end\n"},
    {"tars decode PageReq", "", 1, "",
     "tamsel-tool tars decode: no input: give the hex of the encoding on standard input (\"-\" for the empty "
     "encoding)\n"},
    {"tars display PageReq", " \n\t", 1, "",
     "tamsel-tool tars display: no input: give the hex of the encoding on standard input (\"-\" for the empty "
     "encoding)\n"},
    {"tars tup-reply PageReq", "", 1, "",
     "tamsel-tool tars tup-reply: no input: give the hex of the encoding on standard input (\"-\" for the empty "
     "encoding)\n"},
    {"tars decode PageReq", " - \n", 0, "{\"offset\":0,\"size\":0}\n", ""},
    {"tars decode PageReq", "-0001", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: '-' at offset 0 is not a hex digit\n"},
    {"tars decode PageReq", "0x0001", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: a 0x prefix at offset 0 (give the digits alone)\n"},
    {"tars decode PageReq", "00 0x01", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: a 0x prefix at offset 3 (give the digits alone)\n"},
    {"tars decode PageReq", "00 0g", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: 'g' at offset 4 is not a hex digit\n"},
    {"tars decode PageReq", "00,01", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: ',' at offset 2 is not a hex digit\n"},
    {"tars decode PageReq", "000", 1, "",
     "tamsel-tool tars decode: input is not hexadecimal text: an odd number of hex digits (3)\n"},
    {"tars encode UserBase", R"({"userTags":[{"tagId":1},{"tagId":"x"}]})", 1, "",
     "tamsel-tool tars encode: UserBase.userTags[1].tagId: expected an integer\n"},
    {"tars encode UserBase", R"({"relation":{"friend":{"uid":true}}})", 1, "",
     "tamsel-tool tars encode: UserBase.relation.friend.uid: expected an integer\n"},
    {"tars encode UserBase", R"({"pellixState":[]})", 1, "",
     "tamsel-tool tars encode: UserBase.pellixState: expected an object\n"},
    {"tars encode QueryUserBySnsOpenIdRsp", R"({"baseMap":{"a":{"uid":"x"}}})", 1, "",
     "tamsel-tool tars encode: QueryUserBySnsOpenIdRsp.baseMap[\"a\"].uid: expected an integer\n"},
    {"tars encode UserPrivacySettings", R"({"settings":{"3":true}})", 1, "",
     "tamsel-tool tars encode: UserPrivacySettings.settings[3]: expected an integer\n"},
    {"tars encode UserPrivacySettings", R"({"settings":{"x":1}})", 1, "",
     "tamsel-tool tars encode: UserPrivacySettings.settings: map key is not a decimal integer in range\n"},
    {"tars encode PageReq", R"({"offset":1,"sise":20})", 0, "00011c\n",
     "tamsel-tool tars encode: warning: PageReq.sise is not a field of the record; ignored\n"},
    {"tars tup-request tamselui f UserBase", R"({"uid":1,"userTags":[{"tagID":2}],"nick":"a"})", 0, nullptr,
     "tamsel-tool tars tup-request: warning: UserBase.nick is not a field of the record; ignored\n"
     "tamsel-tool tars tup-request: warning: UserBase.userTags[0].tagID is not a field of the record; ignored\n"},
    // Wrapped input without --wrapped, and bare input with it: the other way is suggested when
    // the bytes decode that way.
    {"tars decode PageReq", "0A 00 01 10 14 0B", 1, "",
     "tamsel-tool tars decode: decode error at byte 0 (PageReq.offset, tag 0): type mismatch. (hint: the input "
     "decodes as a wrapped record: try --wrapped)\n"},
    {"tars display PageReq --wrapped", "00 01 10 14", 1, "",
     "tamsel-tool tars display: decode error at byte 0: type mismatch. (hint: the input decodes as the bare "
     "record: try without --wrapped)\n"},
    // A record name in the wrong case, and one that is no record at all.
    {"tars decode userbase", "00", 2, "",
     "tamsel-tool tars decode: no record named userbase; did you mean UserBase?\n"},
    {"tars encode PAGEREQ", "{}", 2, "", "tamsel-tool tars encode: no record named PAGEREQ; did you mean PageReq?\n"},
    {"tars describe epkttype", "", 2, "",
     "tamsel-tool tars describe: no record or enumeration named epkttype; did you mean EPktType?\n"},
    {"tars tup-reply Nope", "", 2, "",
     "tamsel-tool tars tup-reply: no record named Nope (tamsel-tool tars records lists them)\n"},
    // Options and operands: one line naming what is wrong, not the whole usage.
    {"tars decode PageReq --wraped", "", 2, "",
     "tamsel-tool tars decode: unknown option --wraped (usage: tamsel-tool tars decode NAME [--wrapped])\n"},
    {"tars records --wrapped", "", 2, "",
     "tamsel-tool tars records: unknown option --wrapped (usage: tamsel-tool tars records)\n"},
    {"tars tup-reply PageReq --wrapped", "", 2, "",
     "tamsel-tool tars tup-reply: unknown option --wrapped (usage: tamsel-tool tars tup-reply NAME)\n"},
    {"tars decode PageReq 00011014", "", 2, "",
     "tamsel-tool tars decode: unexpected argument 00011014: the command reads standard input (usage: tamsel-tool "
     "tars decode NAME [--wrapped])\n"},
    {"tars encode PageReq '{}'", "", 2, "",
     "tamsel-tool tars encode: unexpected argument {}: the command reads standard input (usage: tamsel-tool tars "
     "encode NAME [--wrapped])\n"},
    {"tars describe", "", 2, "",
     "tamsel-tool tars describe: missing operand (usage: tamsel-tool tars describe NAME)\n"},
    {"tars records UserBase", "", 2, "",
     "tamsel-tool tars records: unexpected argument UserBase: the command takes no more operands (usage: tamsel-tool "
     "tars records)\n"},
    {"tars decoed PageReq", "", 2, "",
     "tamsel-tool tars: unknown command decoed (tamsel-tool tars --help lists them)\n"},
    {"tars", "", 2, "", "tamsel-tool tars: give a command (tamsel-tool tars --help lists them)\n"},
    // Help answers on standard output with exit 0.
    {"tars describe --help", "", 0, nullptr, ""},
    {"tars decode PageReq -h", "", 0, nullptr, ""},
    {"tars --help", "", 0, nullptr, ""},
    {"tars help", "", 0, nullptr, ""},
    // An enumeration's members and values.
    {"tars describe EPrivacyState", "", 0,
     "[\n  {\"name\":\"OPEN\",\"value\":0},\n  {\"name\":\"UNVISIABLE\",\"value\":1},\n  "
     "{\"name\":\"FRIENDS_ONLY\",\"value\":2}\n]\n",
     ""},
};

TEST(Tool, MessagesSayWhatAndWhere) {
    for (const Message& m : kMessages) {
        // All rows share the same checks below, so the trace is what tells which row failed. The
        // checks don't stop the test, and the remaining rows still run.
        SCOPED_TRACE(std::string(m.args) + " < " + m.input);
        std::string err;
        const Result r = RunTool(m.args, m.input, &err);
        EXPECT_EQ(r.code, m.code);
        // The test for null comes first because comparing a std::string with a null pointer is
        // undefined. Rows with null are those for help and for tup-request, where only the code
        // and standard error are compared.
        if (m.out) {
            EXPECT_EQ(r.out, m.out);
        }
        EXPECT_EQ(err, m.err);
    }
}

TEST(Tool, TupRequestAndReply) {
    Result r = RunTool("tars tup-request tamselui getUserInfoById PageReq", R"({"offset":1,"size":20})");
    EXPECT_EQ(r.code, 0);
    // Drops the final newline so that only digits are counted. The first eight digits are a
    // four-byte length, highest byte first, and each byte takes two digits: a packet of 32 bytes
    // would start 00000020 and have 64 digits.
    const std::string hex = r.out.substr(0, r.out.size() - 1);
    // The length counts itself; the packet reads back as a reply whose tRsp is the record.
    EXPECT_EQ(std::stoul(hex.substr(0, 8), nullptr, 16) * 2, hex.size());
    std::string err;
    // Feeds the request just built to the reply reader, so the failure comes from a well-formed
    // packet of the wrong kind and not from damaged bytes.
    r = RunTool("tars tup-reply PageReq", hex, &err);
    // A request carries no return code: the reply reader says what it was given.
    EXPECT_EQ(r.code, 1);
    // The message repeats the two names given to tup-request above, so the reader must have parsed
    // the packet's header before refusing it.
    EXPECT_EQ(err,
              "tamsel-tool tars tup-reply: the packet is a request (tamselui.getUserInfoById, its record under "
              "\"tReq\"), not a reply: it holds no return code\n");
}

// The help of a command says what it reads and explains --wrapped and "start".
TEST(Tool, HelpTexts) {
    Result r = RunTool("tars decode --help", "");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: tamsel-tool tars decode NAME [--wrapped]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Reads standard input"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--wrapped: the record between a struct-begin (0A)"), std::string::npos) << r.out;
    r = RunTool("tars describe --help", "");
    EXPECT_NE(r.out.find("\"start\" in describe"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Reads no input"), std::string::npos) << r.out;
    // The group's usage names stdin on every command that reads it.
    r = RunTool("tars --help", "");
    for (const char* line : {"tars encode NAME [--wrapped]", "tars decode NAME [--wrapped]", "tars tup-reply NAME"}) {
        const size_t at = r.out.find(line);
        // Must stop the test here: with no match, the substr below would start past the end of the
        // text and throw.
        ASSERT_NE(at, std::string::npos) << line;
        // Cuts from the match to the end of its line, so stdin has to appear on the command's own
        // line and not just somewhere in the help. On a last line without a newline the cut runs
        // to the end of the text.
        EXPECT_NE(r.out.substr(at, r.out.find('\n', at) - at).find("stdin"), std::string::npos) << line;
    }
}

// The packet table: one line per packet, its number, EPktType member and record.
TEST(Tool, Packets) {
    const Result r = RunTool("tars packets", "");
    EXPECT_EQ(r.code, 0);
    size_t lines = 0;
    // Each comparison adds 1 or 0, so this counts newlines, and a last line without one would be
    // missed and fail the check against the table size.
    for (char ch : r.out) lines += ch == '\n';
    EXPECT_EQ(lines, tamsel::protocol::PacketTable().size());
    const auto& first = tamsel::protocol::PacketTable().front();
    // Builds the expected first line from the linked table and enumeration: number, member and
    // record name, separated by tabs. Both the table's first entry and the enumeration lookup are
    // used unchecked, so the table must not be empty and EPktType must be registered.
    const std::string line = std::to_string(first.packet) + "\t" +
                             tamsel::protocol::FindEnum("EPktType")->NameOrNumber(first.packet) + "\t" +
                             first.record->name + "\n";
    // Compares only the start of the output. If the output is shorter than the line, substr
    // returns what there is and the check fails without throwing.
    EXPECT_EQ(r.out.substr(0, line.size()), line);
    // A literal line that doesn't depend on the linked tables. The leading tab and the final
    // newline pin both names whole, so a longer name that merely contains one of them can't match.
    EXPECT_NE(r.out.find("\tkTEnterRoomReq\tTEnterRoomReq\n"), std::string::npos) << r.out;
}

}  // namespace
