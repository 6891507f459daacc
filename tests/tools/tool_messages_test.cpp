// tamsel-tool's groups and tamsel-host as programs: each command line, its standard input and
// what it answers (exit code, standard output, standard error).
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Answer {
    int code;
    std::string out, err;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `program args` (a shell command line) with `input` on standard input, in a scratch
// folder of its own (ctest runs the tests in parallel), which is also the working folder.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) /
               ("tamsel_tools_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Answer Run(const std::string& program, const std::string& args, const std::string& input = "") {
        std::ofstream(dir_ / "in", std::ios::binary) << input;
        const std::string command = "cd '" + dir_.string() + "' && " + program + " " + args + " < in > out 2> err";
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(dir_ / "out"), ReadFile(dir_ / "err")};
    }
    void Write(const std::string& name, const std::string& text) {
        fs::create_directories((dir_ / name).parent_path());
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }

    fs::path dir_;
};

struct Case {
    const char* args;
    const char* input;
    int code;
    const char* out;  // all of standard output, or null when it does not matter
    const char* err;  // all of standard error, or null when it does not matter
};

void Expect(const Answer& a, const Case& c) {
    EXPECT_EQ(a.code, c.code);
    if (c.out) {
        EXPECT_EQ(a.out, c.out);
    }
    if (c.err) {
        EXPECT_EQ(a.err, c.err);
    }
}

using ToolTest = ProgramTest;

// Every group answers --help (and `GROUP COMMAND --help`) on standard output with exit 0; a
// usage error is one line on standard error with exit 2; tea's errors carry its prefix.
const Case kToolCases[] = {
    {"--help", "", 0, nullptr, ""},
    {"help", "", 0, nullptr, ""},
    {"nope", "", 2, "", "tamsel-tool: unknown command group 'nope' (tamsel-tool --help lists them)\n"},
    {"tea --help", "", 0, nullptr, ""},
    {"tea encrypt --help", "", 0, nullptr, ""},
    {"content --help", "", 0, nullptr, ""},
    {"content build -h", "", 0, nullptr, ""},
    {"frame --help", "", 0, nullptr, ""},
    {"gateway --help", "", 0, nullptr, ""},
    {"script --help", "", 0, nullptr, ""},
    {"store --help", "", 0, nullptr, ""},
    {"store query --help", "", 0, nullptr, ""},
    {"tars --help", "", 0, nullptr, ""},
    {"asset --help", "", 0, nullptr, ""},
    {"channel-config read --help", "", 0, nullptr, ""},
    {"debug-socket --help", "", 0, nullptr, ""},
    {"image info -h", "", 0, nullptr, ""},
    {"media --help", "", 0, nullptr, ""},
    {"model inspect --help", "", 0, nullptr, ""},
    {"tables --help", "", 0, nullptr, ""},
    {"window tree --help", "", 0, nullptr, ""},
    {"tea encrypt --key k --kye x", "", 2, "",
     "tamsel-tool tea: unknown option --kye (usage: tamsel-tool tea encrypt --key KEY | tea decrypt --key KEY   reads "
     "bytes on stdin -> the TEA byte form and back, on stdout (binary))\n"},
    {"tea encrypt --key k secret.txt", "", 2, "",
     "tamsel-tool tea: unexpected argument secret.txt: the command reads standard input (tamsel-tool tea encrypt "
     "--key KEY < FILE)\n"},
    {"tea decrypt", "", 2, "", "tamsel-tool tea: give the key with --key KEY\n"},
    {"tea decrypt --key", "", 2, "", "tamsel-tool tea: --key needs a value (--key KEY or --key=KEY)\n"},
    {"tea scramble --key k", "", 2, "",
     "tamsel-tool tea: unknown command scramble (usage: tamsel-tool tea encrypt --key KEY | tea decrypt --key KEY   "
     "reads bytes on stdin -> the TEA byte form and back, on stdout (binary))\n"},
    {"tea decrypt --key k", "1234567", 1, "", "tamsel-tool tea: Decrypt Data array len must be at least 8 * N.\n"},
    {"tea encrypt --key=k", "", 1, "", "tamsel-tool tea: Encrypt Data array len must be at least 1.\n"},
};

TEST_F(ToolTest, HelpUsageErrorsAndPrefixes) {
    for (const Case& c : kToolCases) {
        SCOPED_TRACE(std::string("tamsel-tool ") + c.args);
        Expect(Run(TAMSEL_TOOL, c.args, c.input), c);
    }
    // The group's help is its usage, each command of it named.
    const Answer a = Run(TAMSEL_TOOL, "content --help");
    EXPECT_NE(a.out.find("content build SRC OUT"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("content list"), std::string::npos) << a.out;
}

// A file of no content type gets the list of accepted extensions; a JSON file that does not
// parse gets the line and column where it stops.
TEST_F(ToolTest, ContentBuildSaysWhatItAccepts) {
    Write("src/ui/Assets/notes.md", "# notes\n");
    Answer a = Run(TAMSEL_TOOL, "content build src out");
    EXPECT_EQ(a.code, 1);
    EXPECT_NE(a.err.find("notes.md: has no known content type (the accepted extensions: .txt .json .csv .bytes .lua "
                         ".png .jpg .jpeg .template .prefab .glb .asset .scene .controller .shadervariants)\n"),
              std::string::npos)
        << a.err;

    fs::remove(dir_ / "src/ui/Assets/notes.md");
    Write("src/ui/bundle.json", "{\n  \"dependencies\": [\"a\",]\n}\n");
    a = Run(TAMSEL_TOOL, "content build src out");
    EXPECT_EQ(a.code, 1);
    EXPECT_NE(a.err.find("bundle.json: is not a JSON object (line 2, column 24: syntax error"), std::string::npos)
        << a.err;

    // A number past double's range is no syntax error, and no crash either.
    Write("src/ui/bundle.json", "{\"dependencies\": 1e1111}");
    a = Run(TAMSEL_TOOL, "content build src out");
    EXPECT_EQ(a.code, 1);
    EXPECT_NE(a.err.find("bundle.json: is not a JSON object (number overflow parsing '1e1111')\n"), std::string::npos)
        << a.err;

    fs::remove(dir_ / "src/ui/bundle.json");
    Write("src/ui/Assets/a.template", "{\"name\": \"a\"\n\"x\"}");
    a = Run(TAMSEL_TOOL, "content build src out");
    EXPECT_EQ(a.code, 1);
    EXPECT_NE(a.err.find("a.template: object template is not valid JSON (line 2, column 3: syntax error"),
              std::string::npos)
        << a.err;
}

using HostTest = ProgramTest;

// tamsel-host refuses bad values and unknown options in one line, takes --name=value, and
// answers -h and --help.
const Case kHostCases[] = {
    {"-h", "", 0, nullptr, ""},
    {"--help", "", 0, nullptr, ""},
    {"--seconds abc", "", 2, "", "tamsel-host: --seconds abc: not a number of seconds from 0 to 86400\n"},
    {"--seconds -1", "", 2, "", "tamsel-host: --seconds -1: not a number of seconds from 0 to 86400\n"},
    {"--seconds=2x", "", 2, "", "tamsel-host: --seconds 2x: not a number of seconds from 0 to 86400\n"},
    {"--seconds=nan", "", 2, "", "tamsel-host: --seconds nan: not a number of seconds from 0 to 86400\n"},
    {"--seconds", "", 2, "", "tamsel-host: --seconds needs a value (--seconds N)\n"},
    {"--fats", "", 2, "", "tamsel-host: unknown option --fats (tamsel-host --help lists them)\n"},
    {"--fast=yes", "", 2, "", "tamsel-host: --fast takes no value\n"},
    {"3", "", 2, "", "tamsel-host: unexpected argument 3 (tamsel-host --help lists the options)\n"},
};

TEST_F(HostTest, OptionsAreChecked) {
    for (const Case& c : kHostCases) {
        SCOPED_TRACE(std::string("tamsel-host ") + c.args);
        Expect(Run(TAMSEL_HOST, c.args, c.input), c);
    }
    const Answer help = Run(TAMSEL_HOST, "--help");
    EXPECT_NE(help.out.find("--seconds N"), std::string::npos) << help.out;
}

// --name=value runs as --name value; the host's log calls show each level's name beside its number,
// and the demo's deliberate failure is announced before it comes.
TEST_F(HostTest, RunsWithNameValueAndNamesTheLevels) {
    const Answer a = Run(TAMSEL_HOST, "--fast --seconds=2");
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_NE(a.out.find("== frame loop: 2 s at 30 fps\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("host call: onUnityLog(int 3, String \"Heartbeat\", String \"beat 1 at game time"),
              std::string::npos)
        << a.out;
    EXPECT_NE(a.out.find("\")  [level 3: Info]\n"), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\")  [level 6: Exception]\n"), std::string::npos) << a.out;
    const size_t notice = a.out.find("the next failure is made on purpose");
    const size_t failure = a.out.find("demo failure in Heartbeat.Update");
    ASSERT_NE(notice, std::string::npos) << a.out;
    ASSERT_NE(failure, std::string::npos) << a.out;
    EXPECT_LT(notice, failure);
}

}  // namespace
