// The channel configuration: files made with tamsel-tool (complete, a key missing, a wrong
// key, garbage, no object, a null value), the host language names, the build summary and
// the joined content address, and the tool's round trip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/config/AppChannelConfig.h"
#include "shell/config/AppMiscConfig.h"
#include "shell/config/ChannelConfigKey.h"
#include "shell/config/HostEnvironmentSeam.h"
#include "tests/support/RunTool.h"

namespace Tamsel {
namespace {

using Testing::RunTool;

// Each test feeds bytes to AppChannelConfig::Init and then reads the static fields it filled. The
// bytes come from running tamsel-tool as a separate process, so writer and reader are checked
// against each other. Init returns true when something is wrong and false when the file was
// complete, and the text it hands back gives the reason for a refused file. Host values such as
// NativeLang must be set before Init, which turns them into Lang and supportedLangs. As all this
// state is static, the fixture puts it back around each test.
constexpr const char* kComplete =
    R"({"RemoteAAUrl":"https://cdn.example/aa","Channel":"store","BuildMode":"release","Version":"V2.3",)"
    R"("AddressableVersion":"V7","AddressableVersion_Common":"V9","Extra":1})";

// Copies by iterator pair, so zero bytes inside the text are kept and the length comes from the
// string, not from a terminator.
std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The file tamsel-tool channel-config write makes of a JSON text.
std::vector<uint8_t> ChannelFile(const std::string& json) {
    // The JSON goes to the tool's standard input and the file comes back on its standard output.
    // EXPECT is used because gtest's fatal ASSERT needs a function returning void; a failed run
    // marks the test and its output is still returned.
    const auto run = RunTool(TAMSEL_TOOL, "channel-config write", json);
    EXPECT_EQ(run.code, 0) << run.err;
    return Bytes(run.out);
}

// Any text in the TEA byte form under a key, made with tamsel-tool tea.
std::vector<uint8_t> TeaFile(const std::string& text, const std::string& key) {
    // The quotes keep a key with a space in it, such as "another key", one argument.
    const auto run = RunTool(TAMSEL_TOOL, "tea encrypt --key '" + key + "'", text);
    EXPECT_EQ(run.code, 0) << run.err;
    return Bytes(run.out);
}

class ChannelConfig : public ::testing::Test {
protected:
    // Resetting before as well as after keeps a test independent of what ran earlier in the same
    // process, and leaves the defaults for what follows.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        AppChannelConfig::ResetForTesting();
        AppMiscConfig::instance.reset();
        // With no function set, the seam gives the default answers that
        // HostValuesComeThroughTheSeam checks first.
        HostEnvironmentSeam::Set(nullptr);
    }
    // The file fields as one text, to compare whole states.
    static std::string Fields() {
        // Lang is part of the text although it comes from the host language and not from the file,
        // so a comparison also shows whether the language step ran. supportedLangs and the cached
        // address are not covered.
        return AppChannelConfig::RemoteAAUrl + "|" + AppChannelConfig::Channel + "|" + AppChannelConfig::BuildMode +
               "|" + AppChannelConfig::Version + "|" + AppChannelConfig::AddressableVersion + "|" +
               AppChannelConfig::AddressableVersion_Common + "|" + AppChannelConfig::Lang;
    }
};

TEST_F(ChannelConfig, CompleteFileFillsEveryFieldAndTheLanguages) {
    AppChannelConfig::NativeLang = "zh-Hant";
    // Each name is mapped to a code, and a code seen before is dropped. CN, TC and EN stay; the
    // second TC is a repeat, and "zh-Hans" and "1234" both map to CN, which is held already. The
    // result keeps the order of first appearance.
    AppChannelConfig::NativeSupportedLangs = std::vector<std::string>{"CN", "TC", "EN", "TC", "zh-Hans", "1234"};
    // The old text must be gone after a successful call too, so a caller may reuse one string.
    std::string failure = "stale";
    EXPECT_FALSE(AppChannelConfig::Init(ChannelFile(kComplete), &failure));
    EXPECT_EQ(failure, "");
    EXPECT_EQ(Fields(), "https://cdn.example/aa|store|release|V2.3|V7|V9|TC");
    EXPECT_EQ(AppChannelConfig::supportedLangs, (std::vector<std::string>{"CN", "TC", "EN"}));
}

TEST_F(ChannelConfig, RefusedFilesReportTheirReasonAndChangeNothing) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason;
    };
    // Seven bytes fail on length, as the form needs a multiple of 8. Sixteen bytes pass that check
    // and fail later, at the JSON step. In "null value" a good RemoteAAUrl comes with a null
    // Channel and still must not be stored, so the values are checked before the first is
    // assigned. "null version" also lacks four keys, yet the null is what gets reported.
    const Case cases[] = {
        // TEA cannot tell a wrong key: the failure shows when the text is parsed.
        {"wrong key", TeaFile(kComplete, "another key"), "the text is not JSON (parse error at byte "},
        {"garbage of 7 bytes", Bytes("1234567"),
         "not in the TEA byte form: Decrypt Data array len must be at least 8 * N."},
        {"empty", {}, "not in the TEA byte form: "},
        {"garbage of 16 bytes", Bytes("\x01\x02\x03\x04\x05\x06\x07\x08\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7"),
         "the text is not JSON"},
        {"JSON array", TeaFile(R"(["RemoteAAUrl","Channel"])", ChannelConfigKey()),
         "the JSON text is not an object but array"},
        {"null value",
         ChannelFile(R"({"RemoteAAUrl":"x","Channel":null,"BuildMode":"b","Version":"v",)"
                     R"("AddressableVersion":"a","AddressableVersion_Common":"c"})"),
         "the value of \"Channel\" is null"},
        {"null version", ChannelFile(R"({"RemoteAAUrl":"x","AddressableVersion_Common":null})"),
         "the value of \"AddressableVersion_Common\" is null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test, not once per case, so the loop resets by itself.
        Reset();
        // The default Lang is CN. Had a refused file still reached the language step, Lang would
        // become EN and the comparison of Fields would fail.
        AppChannelConfig::NativeLang = "EN";
        const std::string before = Fields();
        std::string failure;
        EXPECT_TRUE(AppChannelConfig::Init(c.file, &failure));
        // rfind with position 0 can match at the start alone, so this is a prefix test; the
        // reasons may go on with details such as a byte number.
        EXPECT_EQ(failure.rfind(c.reason, 0), 0u) << failure;
        EXPECT_EQ(Fields(), before);
        // The message must not give away the key, whatever the reason for refusing.
        EXPECT_EQ(failure.find(ChannelConfigKey()), std::string::npos);
    }
}

TEST_F(ChannelConfig, MissingKeyStillFillsTheOthers) {
    AppChannelConfig::NativeLang = "en";
    // Set after the reset, so the value can be told from the default: a key missing from the file
    // leaves its field as it was.
    AppChannelConfig::AddressableVersion_Common = "from an earlier run";
    std::string failure = "stale";
    EXPECT_TRUE(AppChannelConfig::Init(ChannelFile(R"({"RemoteAAUrl":"u","Channel":"c","BuildMode":"b",)"
                                                   R"("Version":"v","AddressableVersion":"a"})"),
                                       &failure));
    EXPECT_EQ(failure, "");  // a missing key is no refused file: the start-up's own line says it
    EXPECT_EQ(Fields(), "u|c|b|v|a|from an earlier run|EN");
    EXPECT_TRUE(AppChannelConfig::supportedLangs.empty());  // no host list: none to map
}

TEST_F(ChannelConfig, ValuesOfOtherTypesAreReadAsTheirText) {
    // Text is taken without its quotes, other values as compact JSON, so 7 becomes "7" and the
    // array keeps no spaces. Init returns false, so another type does not count as a problem; null
    // is the exception, shown above.
    EXPECT_FALSE(AppChannelConfig::Init(ChannelFile(R"({"RemoteAAUrl":"u","Channel":7,"BuildMode":true,)"
                                                    R"("Version":2.5,"AddressableVersion":[1,"x"],)"
                                                    R"("AddressableVersion_Common":{"a":1}})")));
    EXPECT_EQ(Fields(), R"(u|7|true|2.5|[1,"x"]|{"a":1}|CN)");
}

TEST_F(ChannelConfig, HostLanguageNamesAreMatchedExactly) {
    // Exact means case counts: "EN" and "en" are both known, "En" is not. Whatever is not known,
    // including no value and the empty text, falls back to CN.
    const std::pair<std::optional<std::string>, const char*> cases[] = {
        {"zh-Hant", "TC"}, {"TC", "TC"},         {"zh-hant", "CN"}, {"tc", "CN"}, {"EN", "EN"}, {"en", "EN"},
        {"En", "CN"},      {"ID", "ID"},         {"id", "ID"},      {"VN", "VN"}, {"vn", "VN"}, {"CN", "CN"},
        {"zh-Hans", "CN"}, {std::nullopt, "CN"}, {"1234", "CN"},    {"", "CN"},
    };
    for (const auto& [name, code] : cases) {
        EXPECT_EQ(AppChannelConfig::GetLangByNativeLang(name), code) << name.value_or("(none)");
    }
}

TEST_F(ChannelConfig, BuildSummaryLetterForLetter) {
    // Before Init the summary shows the built-in defaults. With no AppMiscConfig instance the git
    // version reads 未知, and the next step shows the same for an instance that has no git_version.
    EXPECT_EQ(AppChannelConfig::GetUnityInfo(),
              "git_version:未知, 渠道:neice, 编译版本:debug, 语言:CN, 大版本:V1.0, 专用AA版本V1.0, 公共AA版本V1.0");
    AppMiscConfig::instance = std::make_shared<AppMiscConfig>();
    AppMiscConfig::instance->git_version.reset();
    EXPECT_EQ(AppChannelConfig::GetUnityInfo().rfind("git_version:未知, ", 0), 0u);
    AppMiscConfig::instance->git_version = "4f2c9e1";
    // Must come before Init, which is where Lang is worked out from it.
    AppChannelConfig::NativeLang = "VN";
    ASSERT_FALSE(AppChannelConfig::Init(ChannelFile(kComplete)));
    EXPECT_EQ(AppChannelConfig::GetUnityInfo(),
              "git_version:4f2c9e1, 渠道:store, 编译版本:release, 语言:VN, 大版本:V2.3, 专用AA版本V7, 公共AA版本V9");
}

TEST_F(ChannelConfig, FullRemoteAddressIsJoinedOnceAndCached) {
    // The address ends in a slash, yet the joined one has a single slash there.
    AppChannelConfig::RemoteAAUrl = "https://cdn.example/aa/";
    EXPECT_EQ(AppChannelConfig::FullRemoteAAUrl(), "https://cdn.example/aa/neice/debug/V1.0");
    // The cached address hides this change: the second call still answers with "neice". "other"
    // shows up once the cache is emptied.
    AppChannelConfig::Channel = "other";
    EXPECT_EQ(AppChannelConfig::FullRemoteAAUrl(), "https://cdn.example/aa/neice/debug/V1.0");
    AppChannelConfig::fullRemoteAAUrl = "";  // an empty cache is joined again
    EXPECT_EQ(AppChannelConfig::FullRemoteAAUrl(), "https://cdn.example/aa/other/debug/V1.0");
}

TEST_F(ChannelConfig, HostValuesComeThroughTheSeam) {
    AppChannelConfig::ReadHostEnvironment();
    EXPECT_EQ(AppChannelConfig::NativeChannel, "NeiCe");
    EXPECT_TRUE(AppChannelConfig::NativeIsTestEnv);
    EXPECT_EQ(AppChannelConfig::NativeLang, "EN");
    EXPECT_EQ(AppChannelConfig::NativeSupportedLangs, (std::vector<std::string>{"CN", "TC", "EN", "VN", "ID"}));
    // The answers are, in order, the channel, the test flag, the language and the supported
    // languages. "2052" is not a known name, so after Init both Lang and the second list entry
    // become CN.
    HostEnvironmentSeam::Set([] { return HostEnvironmentAnswers{"gp", false, "2052", {"TC", "2052"}}; });
    AppChannelConfig::ReadHostEnvironment();
    EXPECT_EQ(AppChannelConfig::NativeChannel, "gp");
    EXPECT_FALSE(AppChannelConfig::NativeIsTestEnv);
    EXPECT_EQ(AppChannelConfig::NativeLang, "2052");
    ASSERT_FALSE(AppChannelConfig::Init(ChannelFile(kComplete)));
    EXPECT_EQ(AppChannelConfig::Lang, "CN");
    EXPECT_EQ(AppChannelConfig::supportedLangs, (std::vector<std::string>{"TC", "CN"}));
}

TEST_F(ChannelConfig, ToolRoundTripsAndRefusesBadInput) {
    const auto written = RunTool(TAMSEL_TOOL, "channel-config write", kComplete);
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.out.size() % 8, 0u);
    const auto read = RunTool(TAMSEL_TOOL, "channel-config read", written.out);
    ASSERT_EQ(read.code, 0) << read.err;
    // ordered_json compares members in order, so this checks the order of the keys as well, and
    // that the unused "Extra" is kept.
    EXPECT_EQ(nlohmann::ordered_json::parse(read.out), nlohmann::ordered_json::parse(kComplete));
    // The file is the build key's TEA byte form of the JSON text.
    const auto plain = RunTool(TAMSEL_TOOL, "tea decrypt --key '" + ChannelConfigKey() + "'", written.out);
    EXPECT_EQ(nlohmann::ordered_json::parse(plain.out), nlohmann::ordered_json::parse(kComplete));

    const auto wrongKeyFile = TeaFile(kComplete, "another key");
    const std::string wrongKey(wrongKeyFile.begin(), wrongKeyFile.end());
    struct Bad {
        const char* command;
        std::string input;
        const char* error;
    };
    // Exit code 1 stands for refused input, with nothing on standard output. The wrong key entry
    // has no fixed error text; for it the loop checks just the exit code, the single line and that
    // the key is not shown.
    const Bad bad[] = {
        {"channel-config write", "{\"a\":", "tamsel-tool channel-config write: standard input is not JSON\n"},
        {"channel-config write", "[1,2]",
         "tamsel-tool channel-config write: standard input is not a JSON object but array\n"},
        {"channel-config read", "1234567",
         "tamsel-tool channel-config read: not in the TEA byte form: Decrypt Data array len must be at least 8 * N.\n"},
        {"channel-config read", wrongKey, nullptr},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.command);
        const auto run = RunTool(TAMSEL_TOOL, b.command, b.input);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        if (b.error) {
            EXPECT_EQ(run.err, b.error);
        }
        // One newline means one line of error, with no partial or second message.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
        EXPECT_EQ(run.err.find(ChannelConfigKey()), std::string::npos);
    }
    // A command without its read or write part gives 2, which tells wrong usage from bad input.
    EXPECT_EQ(RunTool(TAMSEL_TOOL, "channel-config", "").code, 2);
}

}  // namespace
}  // namespace Tamsel
