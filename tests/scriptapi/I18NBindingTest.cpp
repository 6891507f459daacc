// Localisation as the scripts reach it: lookups through both tables, formats, keys, the
// current language and switching it.
#include "core/content/ResManager.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/i18n/I18N.h"
#include "tests/scriptapi/ScriptApiFixture.h"

namespace Tamsel::Testing {
namespace {

// Looks up texts from scripts with a base table and a current table installed, then switches
// language and checks what moved with it. ChangeLang loads the new texts from published content
// and carries the language over to the resource manager and the channel configuration, while
// assigning CurLang changes that one value. All of this is static state, so TearDown puts each
// part back, the resource manager's language by hand.
class I18NBindingTest : public ScriptApiFixture {
protected:
    void TearDown() override {
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
        Common::ResManager::set_Lang("CN");
        ScriptApiFixture::TearDown();
    }
};

TEST_F(I18NBindingTest, ScriptsLookUpFormatAndSwitchTexts) {
    I18N::ResetForTesting();
    AppChannelConfig::ResetForTesting();
    // The content must be published before ChangeLang('EN') runs, since that call reads its texts
    // from this file. The spaces around the first equals sign are not part of the key or the text:
    // title gives Hello.
    PublishContent({{"cfg/Assets/ExportConfigs/Lang_EN.txt", "title = Hello\nboth=in English"}});
    I18N::InitBaseLang(LangTable{{"base", "Base text"}, {"both", "from base"}});
    // The key both is in the two tables with different texts, which shows that the current table
    // wins; base is only in the first and is still found.
    I18N::Init(LangTable{{"both", "from current"}, {"FriendTalk_RenZaiFangJian", "{0}人在房间"}, {"pair", "{0}-{1}"}});
    Debug("I = Tamsel.I18N");
    // The order matters, because later cases build on the state earlier ones leave. The refused
    // ChangeLang('1234') must keep the old texts, so both still reads from current; after EN it
    // reads in English, and CurLang goes from 2 to 1.
    ExpectAll({
        {"I.GetStr('both')", "from current"},
        {"I.GetStr('base')", "Base text"},
        {"I.GetStr('missing')", "missing"},
        {"I.GetStr('')", ""},
        {"I.GetStr(nil)", "nil"},
        {"I.Format('FriendTalk_RenZaiFangJian', 3)", "3人在房间"},
        {"I.Format('pair', 1.5, true)", "1.5-True"},
        {"I.Format('pair', 'a', nil)", "a-"},
        {"I.Format('pair', 'a')", "error: {1} has no value"},
        {"I.Format(nil, 1)", "nil"},
        {"I.Format('', 1)", ""},
        {"I.HasKey('base')", "true"},
        {"I.HasKey('both')", "true"},
        {"I.HasKey('missing')", "false"},
        {"I.HasKey('')", "false"},
        {"I.HasKey(nil)", "false"},
        {"I.CurLang == I.LangType.CN", "true"},
        {"I.LangType.VN", "4"},
        {"(function() I.CurLang = I.LangType.TC return I.CurLang end)()", "2"},
        {"(function() I.CurLang = 9 end)()", "error: 9 is no LangType"},
        {"I.ChangeLang('1234')", "false"},
        {"I.GetStr('both')", "from current"},
        {"I.ChangeLang('EN')", "true"},
        {"I.GetStr('title')", "Hello"},
        {"I.GetStr('both')", "in English"},
        {"I.CurLang", "1"},
    });
    EXPECT_EQ(AppChannelConfig::Lang, "EN");
    EXPECT_EQ(Common::ResManager::Lang(), "EN");
}

TEST_F(I18NBindingTest, WritingCurLangChangesNothingElse) {
    I18N::ResetForTesting();
    I18N::Init(LangTable{{"k", "v"}});
    Debug("Tamsel.I18N.CurLang = Tamsel.I18N.LangType.VN");
    EXPECT_EQ(I18N::CurLang, I18N::LangType::VN);
    // Only CurLang has moved to VN; the other two languages stay at CN and the loaded text is
    // still found.
    EXPECT_EQ(Common::ResManager::Lang(), "CN");
    EXPECT_EQ(AppChannelConfig::Lang, "CN");
    EXPECT_EQ(I18N::GetStr("k"), "v");
}

}  // namespace
}  // namespace Tamsel::Testing
