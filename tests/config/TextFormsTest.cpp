// The shell's text rules: trimming, the default text of numbers, path joins, the fixed paths.
#include <gtest/gtest.h>

#include <limits>

#include "shell/config/ConfigPathDefines.h"
#include "shell/config/TextForms.h"

namespace Tamsel {
namespace {

// Pins the exact text that the shell's helpers give for trimming, numbers, path joins and the
// fixed config paths. Trimming and number texts are tables of input and expected text, each walked
// by a loop. The path checks also touch shared state: the packaged data folder is a static
// setting, so that test puts the old value back at its end.
TEST(TextForms, TrimRemovesUnicodeWhiteSpaceOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"  a b \t\r\n", "a b"},
        {"\xE3\x80\x80"
         "全角\xE3\x80\x80",
         "全角"},                            // ideographic space
        {"\xC2\xA0x\xE2\x80\x83", "x"},      // no-break space, em space
        {"\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},  // a byte-order mark is no white space
        {"\xC2x\xC2", "\xC2x\xC2"},          // ill-formed bytes stay
        {" \xE3\x80", "\xE3\x80"},           // a cut sequence stays
        {"\n\n", ""},
        {"", ""},
    };
    // Streaming the input after the check names the row that failed.
    for (const auto& [text, trimmed] : cases) EXPECT_EQ(TrimWhiteSpace(text), trimmed) << text;
}

TEST(TextForms, NumbersInTheirDefaultText) {
    // The digits are the fewest that still read back as the same float, so a third gives
    // 0.33333334. Plain digits hold for 1234567 and 0.0001, while 12345678 and 0.00001 take an
    // exponent of at least two digits.
    const std::pair<float, const char*> floats[] = {
        {0.0f, "0"},
        {1.0f, "1"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.2345678E+07"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {1e20f, "1E+20"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.0f / 3.0f, "0.33333334"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& [value, text] : floats) EXPECT_EQ(NumberText(value), text);
    // A double stays plain for longer than a float: the 15 digits of 123456789012345 are written
    // out, while 1e15, which needs 16, becomes 1E+15.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"}, {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {2.5e-7, "2.5E-07"}, {1e300, "1E+300"},
    };
    for (const auto& [value, text] : doubles) EXPECT_EQ(NumberText(value), text);
    EXPECT_EQ(BoolText(true), "True");
    EXPECT_EQ(BoolText(false), "False");
}

TEST(TextForms, PathsJoinWithOneSlash) {
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    // An empty folder adds no slash, since "/b" would be an absolute path.
    EXPECT_EQ(JoinPath("", "b"), "b");

    EXPECT_EQ(ConfigPathDefines::ConfigManifestPath(), "Assets/ExportConfigs/ConfigManifest.txt");
    EXPECT_EQ(ConfigPathDefines::LangConfigPath(), "Assets/ExportConfigs/Lang_CN.txt");
    EXPECT_EQ(ConfigPathDefines::AppMiscConfigPath(), "Assets/ExportConfigs/AppMiscConfig.txt");
    EXPECT_EQ(ConfigPathDefines::OSSConfigsPath(), "Assets/Temp/OSSConfigs.txt");
    EXPECT_EQ(ConfigPathDefines::ChannelDefinesPath(), "Assets/Temp/ChannelDefines.txt");
    EXPECT_EQ(ConfigPathDefines::ShaderVarCollectionPath(), "Assets/Scripts/Shader/NewShaderVariants.shadervariants");
    // The checks below are EXPECTs, which carry on after a failure, so the restoring call at the
    // end is still reached.
    const std::string previous = ConfigPathDefines::PackagedDataFolder();
    for (const char* folder : {"/app/data", "/app/data/"}) {
        ConfigPathDefines::SetPackagedDataFolder(folder);
        EXPECT_EQ(ConfigPathDefines::AppChannelConfigPath(), "/app/data/AppChannelConfig.txt");
        EXPECT_EQ(ConfigPathDefines::InPackageABsRecordFilePath(), "/app/data/InPackageABs.txt");
        EXPECT_EQ(ConfigPathDefines::InPackageABsPath(), "/app/data/InPackageABs");
    }
    ConfigPathDefines::SetPackagedDataFolder(previous);
}

}  // namespace
}  // namespace Tamsel
