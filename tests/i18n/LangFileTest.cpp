// The line rules of the language files, and where each reader reports a repeated key.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "shell/i18n/I18N.h"
#include "shell/i18n/LangFile.h"
#include "shell/i18n/Lang_Key.h"
#include "tests/support/LogRecorder.h"

namespace Tamsel {
namespace {

// Checks how language text becomes a table, both through LangFile::Parse and through the three
// readers that wrap the same line rules and differ in what they log for a repeated key. Fixture
// reads in binary mode, so line endings and leading marks reach the parser unchanged. A fixture
// that cannot be opened yields an empty string, which then shows up as a failed table comparison.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAMSEL_SOURCE_DIR) + "/tests/i18n/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(LangFile, TheLineRules) {
    Testing::LogRecorder log;
    const LangTable table = I18N::ResolveLangText(Fixture("rules.txt"));
    // A line with nothing before its equals sign still makes an entry, under the empty key.
    EXPECT_EQ(table, (LangTable{{"a", "1"}, {"b", "x=y"}, {"", "z"}, {"d", "line1\nline2"}}));
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST(LangFile, TrimmingAndEscapes) {
    // In the row with four backslashes the parser sees two, then n: the second joins the n to form
    // a line feed and the first stays.
    const std::pair<const char*, LangTable> cases[] = {
        {"k=v\r\nw = two words \r\n", {{"k", "v"}, {"w", "two words"}}},
        {"\xEF\xBB\xBFk=v", {{"\xEF\xBB\xBFk", "v"}}},  // a mark in the text is part of the key
        {"k=\\n", {{"k", "\n"}}},                       // the escape is replaced after trimming
        {"k=a\\\\nb\\t", {{"k", "a\\\nb\\t"}}},         // no other escapes
        {"k=", {{"k", ""}}},
        {"# comment\n\n  \nno equals", {}},
        {"", {}},
        {"\xE3\x80\x80k\xE3\x80\x80=\xE3\x80\x80v\xE3\x80\x80", {{"k", "v"}}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(LangFile::Parse(text, nullptr), expected) << text;
}

TEST(LangFile, EachReaderReportsARepeatedKeyItsOwnWay) {
    struct Case {
        const char* name;
        LangTable (*parse)(std::string_view);
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"localisation",
         I18N::ResolveLangText,
         {"host 5 UnityInfo 多语言解析错误：已经包含了相同的key:k",
          "console error 多语言解析错误：已经包含了相同的key:k"}},
        {"base texts", LangFile::ParseBaseLang, {"console error 基础语言配置：已经包含相同的key:k"}},
        {"launcher", LangFile::ParseForLauncher, {"console error 已经包含相同的key:k"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::LogRecorder log;
        const LangTable table = c.parse("k=first\nk = second\nj=1");
        // The first value wins and parsing goes on after the repeat, so j is still read.
        EXPECT_EQ(table, (LangTable{{"k", "first"}, {"j", "1"}}));
        EXPECT_EQ(log.lines, c.lines);
    }
    Testing::LogRecorder log;
    I18N::ResolveLangText("k=1\nk=2\nk=3");
    // The values 2 and 3 are each reported, on two channels: 2 x 2 = 4.
    EXPECT_EQ(log.Count("多语言解析错误：已经包含了相同的key:k"), 4);  // host and console, twice
}

TEST(LangFile, BuiltInKeyTable) {
    const auto& keys = Lang_Key::Keys();
    // Adding or removing a built-in key means changing this number too.
    EXPECT_EQ(keys.size(), 232u);
    EXPECT_EQ(keys.at("BaseCommon_DownloadTipContent"),
              "需下载资源{0}，可能会产生一定的流量费用，请问您是否要继续下载？");
    EXPECT_EQ(keys.at("FriendTalk_RenZaiFangJian"), "{0}人在房间");
    EXPECT_EQ(keys.at("Toast_TouWeiChengGong"), "投喂成功，亲密度+{0}");
    EXPECT_EQ(keys.count("Fashion_Little Boy"), 1u);
}

}  // namespace
}  // namespace Tamsel
