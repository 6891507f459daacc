// The channel configuration as the scripts reach it: every field readable, BuildMode
// writable, the rest not.
#include "shell/config/AppChannelConfig.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Checks that scripts and C++ share the same static channel fields. The test sets some of them in
// C++, reads them through the script global C, then writes from the script and looks at the result
// in C++. The fields are statics that outlive the test, so they are reset both before it and after
// it.
class ChannelConfigBindingTest : public ScriptApiFixture {
protected:
    void TearDown() override {
        AppChannelConfig::ResetForTesting();
        ScriptApiFixture::TearDown();
    }
};

TEST_F(ChannelConfigBindingTest, FieldsReadAndBuildModeWrites) {
    AppChannelConfig::ResetForTesting();
    AppChannelConfig::NativeLang = "TC";
    AppChannelConfig::NativeIsTestEnv = true;
    AppChannelConfig::NativeSupportedLangs = std::vector<std::string>{"CN", "TC"};
    AppChannelConfig::supportedLangs = {"CN", "TC"};
    AppChannelConfig::RemoteAAUrl = "https://content.example/aa";
    Debug("C = Tamsel.AppChannelConfig");
    // NativeChannel is not set after the reset, so it reads nil. The cases run in order on the
    // same fields, which is why the read of BuildMode as debug has to come before the case that
    // writes release.
    ExpectAll({
        {"C.NativeChannel", "nil"},
        {"C.NativeIsTestEnv", "true"},
        {"C.NativeLang", "TC"},
        {"table.concat(C.NativeSupportedLangs, ',')", "CN,TC"},
        {"C.Channel", "neice"},
        {"C.BuildMode", "debug"},
        {"C.Version", "V1.0"},
        {"C.RemoteAAUrl", "https://content.example/aa"},
        {"C.Lang", "CN"},
        {"C.AddressableVersion", "V1.0"},
        {"C.AddressableVersion_Common", "V1.0"},
        {"#C.supportedLangs", "2"},
        {"(function() C.BuildMode = 'release' return C.BuildMode end)()", "release"},
        {"(function() C.Channel = 'other' end)()", "error: no writable static member 'Channel'"},
        {"(function() C.Lang = 'EN' end)()", "error: no writable static member 'Lang'"},
    });
    // The script's write must reach the C++ static itself, and the two refused writes must leave
    // Channel and Lang as they were.
    EXPECT_EQ(AppChannelConfig::BuildMode, "release");
    EXPECT_EQ(AppChannelConfig::Channel, "neice");
    EXPECT_EQ(AppChannelConfig::Lang, "CN");
}

}  // namespace
}  // namespace Tamsel::Testing
