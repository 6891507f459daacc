// tamsel-tool frame wrap and unwrap: a round trip, the sequence option, the sender's identity,
// and the error lines for records outside the packet table and for frames that do not unwrap.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "tests/protocol/test_util.h"

namespace {

// Runs the command line tool as a separate process and checks its exit code, standard output and
// standard error. Tool hands over the input in a temporary file and returns the three results as a
// ToolRun. The round trips pass the hexadecimal text from wrap straight to unwrap, whose JSON
// shows what the frame carried. An identity or counter value goes on the command line of the run
// that needs it.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::string& args, const std::string& input) {
    static int calls = 0;
    // The process id keeps parallel test processes apart and the counter keeps calls within one
    // process apart, so no run reads another's files.
    const std::string stem =
        ::testing::TempDir() + "tamsel_frame_" + std::to_string(getpid()) + "_" + std::to_string(++calls);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(stem + ".in") << input;
    const auto r =
        testutil::RunCommand(std::string(TAMSEL_TOOL) + " frame " + args + " < " + stem + ".in 2> " + stem + ".err");
    std::ifstream e(stem + ".err");
    ToolRun run{r.code, r.out, std::string(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>())};
    std::remove((stem + ".in").c_str());
    std::remove((stem + ".err").c_str());
    return run;
}

TEST(FrameTool, WrapsAndUnwrapsWithTheSendersIdentity) {
    const ToolRun wrapped =
        Tool("wrap TSendIMMessageReq --tid '{\"lUserid\":10001,\"sGuid\":\"g\"}'", R"({"toUid":42})");
    ASSERT_EQ(wrapped.code, 0) << wrapped.err;
    EXPECT_EQ(wrapped.err, "");
    EXPECT_EQ(wrapped.out.substr(0, 24), "000017710000006300100001");
    const ToolRun unwrapped = Tool("unwrap", wrapped.out);
    ASSERT_EQ(unwrapped.code, 0) << unwrapped.err;
    const auto j = nlohmann::json::parse(unwrapped.out);
    EXPECT_EQ(j["packet"], 6001);
    EXPECT_EQ(j["app"], 99);
    EXPECT_EQ(j["sequence"], 1048577);
    EXPECT_EQ(j["record"], "TSendIMMessageReq");
    EXPECT_EQ(j["value"]["toUid"], 42);
    // The header holds the identity the host answered.
    const size_t headerLength = std::stoul(wrapped.out.substr(24, 8), nullptr, 16);
    // The fixed part is five 4-byte numbers, 40 hexadecimal digits, so the header starts at digit
    // 40 and takes two digits per byte. 10001 is 0x2711.
    EXPECT_NE(wrapped.out.substr(40, headerLength * 2).find("2711"), std::string::npos);  // 10001
}

TEST(FrameTool, TheSequenceOptionSetsTheCountersLastValue) {
    // The frame carries the value after the given one: 5 gives 6. After 2147483647, where adding
    // one would overflow, and after -1 the count restarts at 1048576.
    const struct {
        const char* seq;
        int64_t carried;
    } cases[] = {{"5", 6}, {"2147483647", 1048576}, {"-1", 1048576}};
    for (const auto& c : cases) {
        const ToolRun wrapped = Tool(std::string("wrap TQueryConnectStatusReq --seq ") + c.seq, "{}");
        ASSERT_EQ(wrapped.code, 0) << wrapped.err;
        const ToolRun unwrapped = Tool("unwrap", wrapped.out);
        EXPECT_EQ(nlohmann::json::parse(unwrapped.out)["sequence"], c.carried) << c.seq;
    }
    EXPECT_EQ(Tool("wrap TQueryConnectStatusReq --seq many", "{}").code, 1);
}

TEST(FrameTool, WithoutAnIdentityTheHeaderIsEmpty) {
    const ToolRun wrapped = Tool("wrap TQueryConnectStatusReq", "{}");
    EXPECT_EQ(wrapped.code, 0);
    EXPECT_EQ(wrapped.err, "NetMgr doesNot exist!\n");
    EXPECT_EQ(wrapped.out.substr(24, 8), "00000000");
}

TEST(FrameTool, RefusesWhatIsNoFrame) {
    const struct {
        std::string args;
        std::string input;
        std::string err;  // the start of the one error line
    } cases[] = {
        {"wrap UserBase", "{}", "No uri for class:UserBase when Wrap\n"},
        {"wrap NoSuchRecord", "{}", "tamsel-tool frame wrap: no record named NoSuchRecord"},
        {"wrap TQueryConnectStatusReq", "{not json", "tamsel-tool frame wrap: "},
        {"unwrap", "0000270f00000063000000010000000000000000", "No class for uri:9999 when unwrap\n"},
        {"unwrap", "000002cf00000063", "tamsel-tool frame unwrap: the frame of 8 bytes is too short"},
        {"unwrap", "000002cf0000006300000001ffffffff00000000",
         "tamsel-tool frame unwrap: the frame's header length -1"},
        {"unwrap", "000002cf00000063000000010000000000000003060161",
         "tamsel-tool frame unwrap: the body does not read"},
        {"unwrap", "xyz", "tamsel-tool frame unwrap: input is not hexadecimal text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + " " + c.input);
        const ToolRun r = Tool(c.args, c.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(r.err.rfind(c.err, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
