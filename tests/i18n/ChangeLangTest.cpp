// Switching the language loads the file straight from the content catalog, on the calling
// thread, and changes nothing when the file cannot be loaded.
#include <gtest/gtest.h>

#include "core/content/ResManager.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/i18n/I18N.h"
#include "tests/catalog/support/ContentFixture.h"
#include "tests/support/LogRecorder.h"

namespace Tamsel {
namespace {

class ChangeLangTest : public Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The main catalog first; the common one, which the content loader would prefer,
        // holds another English file.
        Write("src/main/cfg/Assets/ExportConfigs/Lang_EN.txt", "\xEF\xBB\xBFtitle = Hello\nk=main\nk=again\n");
        Write("src/main/cfg/Assets/ExportConfigs/Lang_TC.txt", "title=你好");
        Write("src/common/cfg/Assets/ExportConfigs/Lang_EN.txt", "title=from the common catalog");
        LoadCatalog(Build("main", "main"));
        LoadCatalog(Build("common", "common"));
        Common::ResManager::CommonResourceLoactorId = "common";
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
    }
    void TearDown() override {
        I18N::ResetForTesting();
        AppChannelConfig::ResetForTesting();
        Common::ResManager::CommonResourceLoactorId.clear();
        Common::ResManager::set_Lang("CN");
        ContentFixture::TearDown();
    }
};

TEST_F(ChangeLangTest, KnownLanguageIsInstalledWithoutAFrame) {
    I18N::Init(LangTable{{"title", "标题"}});
    Testing::LogRecorder log;
    const int frame = Engine::Time::frameCount();
    EXPECT_TRUE(I18N::ChangeLang("EN"));
    EXPECT_EQ(Engine::Time::frameCount(), frame);  // waited for on the calling thread
    EXPECT_EQ(I18N::CurLang, I18N::LangType::EN);
    EXPECT_EQ(AppChannelConfig::Lang, "EN");
    EXPECT_EQ(Common::ResManager::Lang(), "EN");
    EXPECT_EQ(I18N::GetStr("title"), "Hello");  // the main catalog's file, its mark dropped
    EXPECT_EQ(I18N::GetStr("k"), "main");
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"host 5 UnityInfo 多语言解析错误：已经包含了相同的key:k",
                                        "console error 多语言解析错误：已经包含了相同的key:k",
                                        "console log 成功加载多语言:EN", "host 3 UnityInfo 成功加载多语言:EN"}));
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);  // the load was released

    EXPECT_TRUE(I18N::ChangeLang("TC"));  // a later switch replaces the table whole
    EXPECT_EQ(I18N::GetStr("title"), "你好");
    EXPECT_EQ(I18N::GetStr("k"), "k");
}

TEST_F(ChangeLangTest, UnknownLanguageChangesNothing) {
    ASSERT_TRUE(I18N::ChangeLang("EN"));
    Testing::LogRecorder log;
    EXPECT_FALSE(I18N::ChangeLang("1234"));
    EXPECT_EQ(log.Count("host 5 UnityInfo 加载多语言配置失败，path:Assets/ExportConfigs/Lang_1234.txt"), 1)
        << log.All();
    EXPECT_EQ(log.Count("成功加载多语言"), 0);
    EXPECT_EQ(I18N::CurLang, I18N::LangType::EN);
    EXPECT_EQ(AppChannelConfig::Lang, "EN");
    EXPECT_EQ(Common::ResManager::Lang(), "EN");
    EXPECT_EQ(I18N::GetStr("title"), "Hello");
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);
}

}  // namespace
}  // namespace Tamsel
