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

    // A map whose values are maps: the inner map in parentheses, as the tables write it.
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
