// Lookups, formats and installing a table.
#include <gtest/gtest.h>

#include "core/content/ResManager.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/i18n/I18N.h"
#include "tests/support/LogRecorder.h"

namespace Tamsel {
namespace {

// Exercises lookups, composite formats and table installation against the static state of I18N,
// AppChannelConfig and Common::ResManager. Tests install tables with Init and InitBaseLang, then
// read them back through GetStr, HasKey, GetStrOrNone or Format. Init also reads
// AppChannelConfig::Lang and passes the language on to ResManager, so a test that depends on the
// language must set that field before calling it. Because this state outlives a test object, Reset
// runs on both sides of a test.
class I18NTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
        Common::ResManager::set_Lang("CN");
    }
};

TEST_F(I18NTest, LookupOrder) {
    // A built-in key ("Common_Queren", "确认") and keys of the two tables.
    I18N::InitBaseLang(LangTable{{"both", "base both"}, {"base", "base only"}, {"Common_Queren", "base 确认"}});
    I18N::Init(LangTable{{"both", "current both"}, {"current", "current only"}});
    struct Case {
        const char* key;
        const char* off;  // useFallbackLangKey false, as always
        const char* on;   // forced on
    };
    const Case cases[] = {
        {"both", "current both", "current both"},
        {"current", "current only", "current only"},
        {"base", "base only", "base only"},
        {"Common_Queren", "base 确认", "base 确认"},  // a table wins over the built-in one
        {"Common_Guanbi", "Common_Guanbi", "关闭"},   // only built in
        {"nowhere", "nowhere", "nowhere"},
        {"", "", ""},
    };
    // The flag matters only for a key found in neither table: Common_Guanbi gives itself when it
    // is off and 关闭 when it is on.
    for (const bool fallback : {false, true}) {
        I18N::useFallbackLangKey = fallback;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (fallback ? " fallback on" : " fallback off"));
            const std::string expected = fallback ? c.on : c.off;
            EXPECT_EQ(I18N::GetStr(c.key), expected);
            // HasKey must agree with the lookup: a key counts as present exactly when its text
            // differs from the key. This holds only while no row maps a key to itself.
            EXPECT_EQ(I18N::HasKey(c.key), expected != c.key);
        }
    }
    EXPECT_EQ(I18N::GetStrOrNone(std::nullopt), std::nullopt);
    EXPECT_EQ(I18N::GetStrOrNone("base"), "base only");
}

TEST_F(I18NTest, NoneTablesAreEmptyTables) {
    I18N::InitBaseLang(LangTable{{"k", "v"}});
    I18N::Init(LangTable{{"c", "v"}});
    // The tables are filled first, so that a nullopt that was merely ignored would leave k and c
    // behind and fail the checks.
    I18N::InitBaseLang(std::nullopt);
    I18N::Init(std::nullopt);
    EXPECT_TRUE(I18N::baseLangDic().empty());
    EXPECT_TRUE(I18N::langDic().empty());
    EXPECT_EQ(I18N::GetStr("k"), "k");
}

TEST_F(I18NTest, FormatFillsTheKeysText) {
    I18N::Init(LangTable{{"FriendTalk_RenZaiFangJian", "{0}人在房间"},
                         {"all", "{0}|{1}|{2}|{3}|{4}|{5}|{6}"},
                         {"aligned", "[{0,4}][{0,-4}][{1,3}][{0:N2}]{{{1}}}"}});
    EXPECT_EQ(I18N::Format("FriendTalk_RenZaiFangJian", {3}), "3人在房间");
    // The null argument prints as nothing, which is why the expected text ends with a bar.
    EXPECT_EQ(I18N::Format("all", {"t", std::string("s"), true, 0.5f, 1e-7, int64_t{-9}, nullptr}),
              "t|s|True|0.5|1E-07|-9|");
    // A positive width pads on the left, a negative one on the right. 金币 counts as two characters,
    // not six bytes, so width 3 adds one space. N2 leaves 7 as it is, and the outer doubled braces
    // become single ones around the value.
    EXPECT_EQ(I18N::Format("aligned", {7, "金币"}), "[   7][7   ][ 金币][7]{金币}");
    EXPECT_EQ(I18N::Format("", {1}), "");
    // This text is in no table, so the lookup returns the key and the key itself serves as the
    // format.
    EXPECT_EQ(I18N::Format("no placeholders", {}), "no placeholders");
}

TEST_F(I18NTest, FormatRaisesForBadPlaceholders) {
    I18N::Init(LangTable{{"two", "{0} and {1}"}});
    EXPECT_THROW(I18N::Format("two", {1}), FormatException);
    // One value is passed, so index 0 is available and these texts fail for their form, not for a
    // missing value.
    for (const char* text : {"{", "}", "{x}", "{0", "{0,}", "{0:abc", "a}b", "{-1}"}) {
        EXPECT_THROW(FormatComposite(text, std::vector<FormatArg>{1}), FormatException) << text;
    }
    // EXPECT_THROW checks only the type, so the call is repeated to read the message. Indexes
    // start at 0: with one value, {1} is already out of range.
    try {
        I18N::Format("two", {1});
    } catch (const FormatException& e) {
        EXPECT_STREQ(e.what(), "format placeholder {1} has no value (1 given)");
    }
}

TEST_F(I18NTest, InitTakesTheLanguageFromTheChannelConfiguration) {
    struct Case {
        const char* lang;
        I18N::LangType type;
        const char* loader;
        const char* error;  // the console line, or none
    };
    const Case cases[] = {
        {"tc", I18N::LangType::TC, "TC", nullptr},
        {"EN", I18N::LangType::EN, "EN", nullptr},
        {"vN", I18N::LangType::VN, "VN", nullptr},
        {"CN", I18N::LangType::CN, "CN", nullptr},
        {"xx", I18N::LangType::CN, "CN", "console error xx Cannot parse to LangType!!"},
        {"1", I18N::LangType::CN, "CN", "console error 1 Cannot parse to LangType!!"},
        {"", I18N::LangType::CN, "CN", "console error  Cannot parse to LangType!!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        Testing::LogRecorder log;
        // Starts from a language no row expects, so a CN result proves that Init wrote it.
        Common::ResManager::set_Lang("ID");
        AppChannelConfig::Lang = c.lang;
        I18N::Init(LangTable{{"k", c.lang}});
        EXPECT_EQ(I18N::CurLang, c.type);
        EXPECT_EQ(Common::ResManager::Lang(), c.loader);
        // The table is installed even when the language cannot be parsed.
        EXPECT_EQ(I18N::GetStr("k"), c.lang);
        EXPECT_EQ(log.lines, c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{});
    }
}

TEST_F(I18NTest, WritingCurLangChangesNothingElse) {
    I18N::Init(LangTable{{"k", "v"}});
    I18N::CurLang = I18N::LangType::ID;
    EXPECT_EQ(Common::ResManager::Lang(), "CN");
    EXPECT_EQ(AppChannelConfig::Lang, "CN");
    EXPECT_EQ(I18N::GetStr("k"), "v");
    EXPECT_STREQ(I18N::LangTypeName(I18N::CurLang), "ID");
}

}  // namespace
}  // namespace Tamsel
