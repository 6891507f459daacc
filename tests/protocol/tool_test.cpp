// The tamsel-tool tars commands and their output shapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "protocol/Registry.h"
#include "tests/protocol/test_util.h"

namespace {

using testutil::Result;

// Runs tamsel-tool with `input` on standard input; standard error goes to `err`.
Result RunTool(const std::string& args, const std::string& input, std::string* err = nullptr) {
    // Files of their own per test and call: ctest runs the tests in parallel.
    static int calls = 0;
    const std::string stem = ::testing::TempDir() + "tamsel_tool_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                             "_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    const std::string in = stem + ".in";
    const std::string errFile = stem + ".err";
    std::ofstream(in) << input;
    const std::string command = std::string(TAMSEL_TOOL) + " " + args + " < " + in + " 2> " + errFile;
    const Result r = testutil::RunCommand(command);
    if (err) {
        std::ifstream e(errFile);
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
    for (const auto* info : tamsel::protocol::AllRecords()) expected += std::string(info->name) + "\n";
    EXPECT_EQ(r.out, expected);
    EXPECT_NE(r.out.find("UserBase\nUserBaseList\n"), std::string::npos);
}

TEST(Tool, Describe) {
    Result r = RunTool("tars describe UserId", "");
    EXPECT_EQ(r.code, 0);
    const auto j = nlohmann::json::parse(r.out);
    ASSERT_EQ(j.size(), 8u);
    EXPECT_EQ(j[0], nlohmann::json::parse(R"({"tag":0,"name":"uid","type":"int64","start":0})"));
    EXPECT_EQ(j[1], nlohmann::json::parse(R"({"tag":1,"name":"guid","type":"string","start":""})"));
    EXPECT_EQ(j[5], nlohmann::json::parse(R"({"tag":5,"name":"testMode","type":"bool","start":true})"));
    EXPECT_NE(r.out.find(R"({"tag":0,"name":"uid","type":"int64","start":0})"), std::string::npos);

    r = RunTool("tars describe UserBase", "");
    const auto u = nlohmann::json::parse(r.out);
    EXPECT_EQ(u[18], nlohmann::json::parse(R"({"tag":18,"name":"userTags","type":"list of Tag","start":null})"));
    EXPECT_EQ(u[8]["type"], "PellixState");

    // A map whose values are maps: the inner map in parentheses, as our reference tables write it.
    r = RunTool("tars describe RoomSeatMap", "");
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
    EXPECT_EQ(r.out, "00011014\n");
    r = RunTool("tars encode PageReq --wrapped", R"({"offset":1,"size":20})");
    EXPECT_EQ(r.out, "0a000110140b\n");
    r = RunTool("tars decode PageReq", "00 01 10 14\n");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "{\"offset\":1,\"size\":20}\n");
    r = RunTool("tars decode PageReq --wrapped", "0A000110140B");
    EXPECT_EQ(r.out, "{\"offset\":1,\"size\":20}\n");
    r = RunTool("tars display PageReq", "0c1014");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "\toffset: 0\n\tsize: 20\n");
}

TEST(Tool, MalformedInputExitsOneWithTheDecodeError) {
    std::string err;
    Result r = RunTool("tars decode PageReq", "0601 61", &err);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(err.find("type mismatch."), std::string::npos) << err;
    r = RunTool("tars decode UserId", "1605 6162", &err);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(err.find("read file to end"), std::string::npos) << err;
    r = RunTool("tars decode PageReq", "0g", &err);
    EXPECT_EQ(r.code, 1);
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
    int code;
    const char* out;  // standard output, or null when it does not matter
    const char* err;  // all of standard error
};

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
};

TEST(Tool, MessagesSayWhatAndWhere) {
    for (const Message& m : kMessages) {
        SCOPED_TRACE(std::string(m.args) + " < " + m.input);
        std::string err;
        const Result r = RunTool(m.args, m.input, &err);
        EXPECT_EQ(r.code, m.code);
        if (m.out) {
            EXPECT_EQ(r.out, m.out);
        }
        EXPECT_EQ(err, m.err);
    }
}

TEST(Tool, TupRequestAndReply) {
    Result r = RunTool("tars tup-request tamselui getUserInfoById PageReq", R"({"offset":1,"size":20})");
    EXPECT_EQ(r.code, 0);
    const std::string hex = r.out.substr(0, r.out.size() - 1);
    // The length counts itself; the packet reads back as a reply whose tRsp is the record.
    EXPECT_EQ(std::stoul(hex.substr(0, 8), nullptr, 16) * 2, hex.size());
    std::string err;
    r = RunTool("tars tup-reply PageReq", hex, &err);
    // A request carries no "" attribute: the reply reader says so.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(err.find("attribute not found: "), std::string::npos) << err;
}

}  // namespace
