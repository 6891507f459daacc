// tamsel-tool debug-socket: parse writes each line the client would keep in the client's own
// form and stops at the first it would not; send talks to a loopback peer through the client.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/net/LinePeer.h"
#include "tests/support/Ports.h"

namespace {

// The code stays -1 unless the tool exits normally, so a run killed by a signal cannot match an
// expected 0 or 1.
struct Result {
    int code = -1;
    std::string out;
    std::string err;
};

// Runs tamsel-tool with `input` on standard input.
Result RunTool(const std::string& args, const std::string& input) {
    // The process id separates test processes running side by side, and the counter separates runs
    // within one process, so two runs do not share an input or error file.
    static int calls = 0;
    const std::string stem =
        ::testing::TempDir() + "tamsel_debug_socket_tool_" + std::to_string(::getpid()) + "_" + std::to_string(++calls);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the shell opens it for reading.
    std::ofstream(stem + ".in") << input;
    // popen hands back standard output only, so standard error is sent to a file of its own and
    // read once the tool has ended.
    const std::string command =
        std::string(TAMSEL_TOOL) + " debug-socket " + args + " < " + stem + ".in 2> " + stem + ".err";
    Result r;
    FILE* pipe = ::popen(command.c_str(), "r");
    std::array<char, 4096> buffer;
    // Draining the pipe to its end before pclose keeps a tool with much output from blocking on a
    // full pipe.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.out.append(buffer.data(), n);
    // pclose waits for the command to end, so the error file is complete when it is read below.
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(stem + ".err");
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::remove((stem + ".in").c_str());
    std::remove((stem + ".err").c_str());
    return r;
}

// The input mixes CRLF, LF and a last line with no line end. The output shows the normal form:
// fixed key order, a null parameter as "", missing parameters as [], a missing id as "", and a
// line with both method and result kept as a call.
TEST(DebugSocketTool, ParseWritesCallsAndResultsInTheClientsForm) {
    const Result r = RunTool("parse",
                             "{\"method\":\"Open\",\"id\":\"1\",\"parameters\":[\"a\",null]}\r\n"
                             "{\"id\":\"2\",\"method\":\"Both\",\"result\":\"r\"}\n"
                             "{\"code\":4,\"result\":\"ok\"}");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"id\":\"1\",\"method\":\"Open\",\"parameters\":[\"a\",\"\"]}\n"
              "{\"id\":\"2\",\"method\":\"Both\",\"parameters\":[]}\n"
              "{\"id\":\"\",\"result\":\"ok\",\"error\":\"\",\"code\":4}\n");
}

TEST(DebugSocketTool, ParseStopsAtTheFirstLineTheClientWouldNotKeep) {
    const struct {
        std::string input;
        std::string args;
        std::string error;
    } cases[] = {
        {"{\"id\":\"8\"}\n", "parse",
         "tamsel-tool debug-socket parse: line 1: 不包含 method 也不包含 result = {\"id\":\"8\"}\n"},
        {"{\"method\":\"M\"}\n\n", "parse", "tamsel-tool debug-socket parse: line 2: an empty line\n"},
        {"{\"method\":\"" + std::string(40, 'x') + "\"}\n", "parse --max-line 32",
         "tamsel-tool debug-socket parse: line 1: longer than 32 bytes\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const Result r = RunTool(c.args, c.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, c.error);
    }
    const Result broken = RunTool("parse", "{\"method\":\"M\"}\nnot json\n");
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.out, "{\"id\":\"\",\"method\":\"M\",\"parameters\":[]}\n");
    // Only the start of the message is compared, since the rest is the parser's own text.
    EXPECT_EQ(broken.err.rfind("tamsel-tool debug-socket parse: line 2: SocketReader Exception:", 0), 0u) << broken.err;
}

TEST(DebugSocketTool, SendNumbersTheCallsAndPrintsWhatThePeerAnswers) {
    Tamsel::Testing::LinePeer peer;
    Result r;
    // RunTool blocks until the tool exits, so it runs on a second thread while this one plays the
    // peer.
    std::thread tool([&] {
        r = RunTool("send --addr 127.0.0.1 --port " + std::to_string(peer.port()) + " --wait 20",
                    "{\"method\":\"Ping\",\"parameters\":[\"x\"]}\n{\"id\":\"own\",\"method\":\"Pong\"}\n");
    });
    ASSERT_TRUE(peer.WaitForClient());
    const auto lines = peer.WaitForLines(2);
    // The call without an id is numbered "1", while the one that brings "own" keeps it.
    EXPECT_EQ(lines, (std::vector<std::string>{"{\"id\":\"1\",\"method\":\"Ping\",\"parameters\":[\"x\"]}",
                                               "{\"id\":\"own\",\"method\":\"Pong\",\"parameters\":[]}"}));
    peer.SendRaw(
        "{\"id\":\"9\",\"method\":\"Hello\"}\n{\"id\":\"1\",\"result\":\"a\"}\n{\"id\":\"own\",\"result\":\"b\"}\n");
    // The other thread writes r, so it may be read only after this join.
    tool.join();
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"id\":\"9\",\"method\":\"Hello\",\"parameters\":[]}\n"
              "{\"id\":\"1\",\"result\":\"a\",\"error\":\"\",\"code\":0}\n"
              "{\"id\":\"own\",\"result\":\"b\",\"error\":\"\",\"code\":0}\n");
}

TEST(DebugSocketTool, SendFailsWhenNoPeerListens) {
    const Result r =
        RunTool("send --addr 127.0.0.1 --port " + std::to_string(Tamsel::Testing::ClosedLoopbackPort()), "");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("TcpConnection:Connect svr failed!!"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("tamsel-tool debug-socket send: no connection to 127.0.0.1:"), std::string::npos) << r.err;
}

}  // namespace
