// The configuration loader over real content: the manifest cases, the tables it lists, the
// build summary record, the retry rule and the unstarted language routine.
#include <gtest/gtest.h>

#include <map>

#include "core/content/ResManager.h"
#include "core/singleton/CoroutineHelper.h"
#include "shell/config/AppChannelConfig.h"
#include "shell/config/AppMiscConfig.h"
#include "shell/config/ConfigMgr.h"
#include "shell/i18n/I18N.h"
#include "tests/catalog/support/ContentFixture.h"
#include "tests/config/TableSamples.h"
#include "tests/support/LogRecorder.h"
#include "tools/tables/TableJson.h"
#include "tools/tables/TableWriter.h"

namespace Tamsel {
namespace {

// Runs ConfigMgr against a content catalog built for each case from files written under this
// folder. Content writes the files, builds and loads the catalog and begins recording the log; Run
// then starts the loader and steps it until it says it is done. Results are read from three
// places: the manager's map, the static instance of each table class, and the recorded lines.
// These are process-wide, so a new case needs TearDown and SetUp before the next Content call.
constexpr const char* kFolder = "src/main/cfg/Assets/ExportConfigs/";

// The string is just a container for binary data here, as the content fixture and the `extra` map
// take file contents as strings.
std::string Asset(const ConfigTable& table) {
    const auto bytes = WriteTableAsset(table);
    return std::string(bytes.begin(), bytes.end());
}

// SampleTables builds new objects on each call, so what comes back is a fresh copy that a test may
// change. Null means no sample has that type.
template <class M>
std::shared_ptr<M> Sample() {
    for (const auto& table : Testing::SampleTables()) {
        if (auto typed = std::dynamic_pointer_cast<M>(table)) return typed;
    }
    return nullptr;
}

class ConfigMgrTest : public Testing::ContentFixture {
protected:
    // The base fixture is set up first and torn down last, so the resets in between run while it
    // is in place.
    void SetUp() override {
        ContentFixture::SetUp();
        Reset();
    }
    void TearDown() override {
        // The recorder goes first, so it is gone before the singletons are destroyed.
        log_.reset();
        Reset();
        ContentFixture::TearDown();
    }
    // The table instances, the build summary, the channel fields and the language texts live
    // outside the two singletons, so destroying those would not clear them.
    static void Reset() {
        Common::Singleton<ConfigMgr>::DestroyInstanceForTesting();
        Common::Singleton<Common::ResManager>::DestroyInstanceForTesting();
        ClearTableInstancesForTesting();
        AppMiscConfig::instance.reset();
        AppChannelConfig::ResetForTesting();
        I18N::ResetForTesting();
    }

    // The content: every sample table, a manifest of `manifest` (none: no manifest file),
    // "AppMiscConfig.txt" (none: no file), and the files in `extra` over those.
    void Content(const std::optional<std::string>& manifest, const std::map<std::string, std::string>& extra = {},
                 const std::optional<std::string>& misc = R"({"git_version":"4f2c9e1"})") {
        // The samples are written first and `extra` last, so an extra file of the same name
        // replaces the sample and another name adds a file. The tables left out of the manifest
        // are present in the content all the same.
        for (const auto& table : Testing::SampleTables())
            Write(kFolder + std::string(table->ClassName()) + ".txt", Asset(*table));
        if (manifest) Write(kFolder + std::string("ConfigManifest.txt"), *manifest);
        if (misc) Write(kFolder + std::string("AppMiscConfig.txt"), *misc);
        for (const auto& [name, bytes] : extra) Write(kFolder + name, bytes);
        // The files must all be written by now, as the build takes them from the folder.
        LoadCatalog(Build("main", "main"));
        // Recording starts after the catalog is loaded, so the counts in the tests cover the load
        // run and not the preparation.
        log_ = std::make_unique<Testing::LogRecorder>();
    }

    // One load run to its end.
    void Run() {
        // Init just starts the work, and HasInit must be false right after it. This holds for a
        // second run too, where the first had set it to true.
        ConfigMgr::Instance().Init();
        EXPECT_FALSE(ConfigMgr::Instance().HasInit());
        // A fatal failure here leaves Run but not the test that called it, so the checks after Run
        // still execute.
        ASSERT_TRUE(StepsUntil([] { return ConfigMgr::Instance().HasInit(); }));
    }

    // The prefix is the one the loader's error lines carry, so callers give just the message.
    int Errors(const std::string& text) const { return log_->Count("host 5 UnityInfo " + text); }
    // Asked for anew each time, since Reset destroys the instance and a kept reference would be
    // left dangling.
    ConfigMgr& mgr() { return ConfigMgr::Instance(); }

    std::unique_ptr<Testing::LogRecorder> log_;
};

TEST_F(ConfigMgrTest, LoadsEveryListedTableAndTheBuildSummary) {
    Content(R"({"classConfigList":["PoseAniConfigMgr","FaceBSNameMgr","MiscConfigMgr"]})");
    Run();
    EXPECT_FALSE(mgr().HasError());
    ASSERT_TRUE(mgr().configManifest);
    EXPECT_EQ(mgr().configManifest->classConfigList.size(), 3u);
    EXPECT_EQ(mgr().mgrsDic.size(), 3u);
    ASSERT_TRUE(PoseAniConfigMgr::Instance());
    // The map and the static instance must be the same object, not two equal tables. This holds
    // when a class is listed once; the test of a class named twice shows the other case.
    EXPECT_EQ(mgr().Get<PoseAniConfigMgr>(), PoseAniConfigMgr::Instance());
    EXPECT_EQ(mgr().Get<GiftEffectConfigMgr>(), nullptr);
    EXPECT_EQ(GiftEffectConfigMgr::Instance(), nullptr);  // not listed
    // Compared as JSON because the loaded table and the sample are different objects.
    EXPECT_EQ(TableToJson(*PoseAniConfigMgr::Instance()), TableToJson(*Sample<PoseAniConfigMgr>()));
    EXPECT_EQ(PoseAniConfigMgr::Instance()->Find(70)->Name, "wave");
    EXPECT_EQ(FaceBSNameMgr::Instance()->Find("bs_smile"), "BlendShape.Smile");
    EXPECT_EQ(MiscConfigMgr::Instance()->Find("other"), "other");
    ASSERT_TRUE(AppMiscConfig::Instance());
    EXPECT_EQ(AppMiscConfig::Instance()->git_version, "4f2c9e1");
    EXPECT_EQ(log_->Count("host 3 UnityInfo git version = 4f2c9e1"), 1) << log_->All();
    EXPECT_EQ(log_->Count("host 5"), 0) << log_->All();
    EXPECT_EQ(Catalog::ContentCatalog::Instance().trackedCount(), 0u);  // every load released
}

TEST_F(ConfigMgrTest, ManifestCases) {
    struct Case {
        const char* name;
        std::optional<std::string> manifest;
        std::map<std::string, std::string> extra;
        bool hasError;
        std::vector<std::string> errors;  // the error lines of the run, in order
        size_t loaded;
    };
    // Without its last byte the stream has every record but the end one, so the reader gets as far
    // as the end of the data. The byte in the expected error is therefore the shortened length.
    auto cut = Asset(*Sample<FaceBSNameMgr>());
    cut.pop_back();  // the end record
    // hasError and errors differ on purpose. A manifest that is absent or bad, or a listed table
    // whose asset cannot be loaded, sets the flag; an asset that loads but cannot be used is
    // logged and skipped without it. In each case the remaining tables are still loaded, as
    // `loaded` shows. The byte 21 of "manifest not JSON" is one past the 20 characters of its
    // text.
    const Case cases[] = {
        {"empty list", R"({"classConfigList":[]})", {}, false, {}, 0},
        {"no list", R"({})", {}, false, {}, 0},
        {"missing manifest", std::nullopt, {}, true, {"ConfigManifest 配置文件加载出错！"}, 0},
        {"manifest not JSON",
         "{\"classConfigList\":[",
         {},
         true,
         {"ConfigManifest is not valid: the text is not JSON (parse error at byte 21)"},
         0},
        {"manifest list of numbers",
         R"({"classConfigList":[1]})",
         {},
         true,
         {"ConfigManifest is not valid: classConfigList holds 1, which is not a text"},
         0},
        {"unknown class",
         R"({"classConfigList":["NoSuchMgr","FaceBSNameMgr"]})",
         {{"NoSuchMgr.txt", Asset(*Sample<PoseAniConfigMgr>())}},
         false,
         {"ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/NoSuchMgr.txt, error = no table class is "
          "named NoSuchMgr"},
         1},
        {"unknown class without asset",
         R"({"classConfigList":["NoAssetMgr","FaceBSNameMgr"]})",
         {},
         true,
         {"NoAssetMgr 配置文件加载出错！"},
         1},
        {"wrong top-level class",
         R"({"classConfigList":["GiftEffectConfigMgr"]})",
         {{"GiftEffectConfigMgr.txt", Asset(*Sample<FaceBSNameMgr>())}},
         false,
         {"ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/GiftEffectConfigMgr.txt, error = the asset "
          "holds a FaceBSNameMgr, not a GiftEffectConfigMgr"},
         0},
        {"truncated bytes",
         R"({"classConfigList":["FaceBSNameMgr","MiscConfigMgr"]})",
         {{"FaceBSNameMgr.txt", cut}},
         false,
         {"ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/FaceBSNameMgr.txt, error = the stream ends "
          "without its end record at byte " +
          std::to_string(cut.size())},
         1},
        {"not a stream",
         R"({"classConfigList":["FaceBSNameMgr"]})",
         {{"FaceBSNameMgr.txt", "Name=Value"}},
         false,
         {"ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/FaceBSNameMgr.txt, error = not a "
          "serialised object stream: the first record is unknown record at byte 0"},
         0},
        {"a class named twice",
         R"({"classConfigList":["FaceBSNameMgr","FaceBSNameMgr"]})",
         {},
         false,
         {"ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/FaceBSNameMgr.txt, error = FaceBSNameMgr "
          "is loaded already"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest calls these once per test, so the loop calls them itself to give every case an
        // empty state.
        TearDown();
        SetUp();
        Content(c.manifest, c.extra);
        Run();
        EXPECT_EQ(mgr().HasError(), c.hasError);
        std::vector<std::string> errors;
        for (const std::string& line : log_->lines) {
            // Lines with " is valid." carry the same prefix but are no errors, so they are left
            // out.
            if (line.rfind("host 5 UnityInfo ", 0) == 0 && line.find(" is valid.") == std::string::npos) {
                // 17 is the length of "host 5 UnityInfo " with its last space.
                errors.push_back(line.substr(17));
            }
        }
        // Fatal, because the loop below uses one index for both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << log_->All();
        for (size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];
        EXPECT_EQ(mgr().mgrsDic.size(), c.loaded);
        ASSERT_TRUE(AppMiscConfig::Instance());  // the build summary is read in every case
    }
}

TEST_F(ConfigMgrTest, AClassNamedTwiceKeepsTheFirstInTheMapAndTheSecondAsInstance) {
    Content(R"({"classConfigList":["PoseAniConfigMgr","PoseAniConfigMgr"]})");
    Run();
    ASSERT_TRUE(PoseAniConfigMgr::Instance());
    // The second table loaded becomes the static instance, but the map refuses it and keeps the
    // first, so the two differ.
    EXPECT_NE(mgr().mgrsDic.at(typeid(PoseAniConfigMgr)), PoseAniConfigMgr::Instance());
    EXPECT_FALSE(mgr().HasError());

    // A second run (the start-up's retry) loads every table again, with the same rule.
    const auto first = mgr().mgrsDic.at(typeid(PoseAniConfigMgr));
    // Kept to show that the second run makes new tables: the static instance changes while the map
    // entry does not.
    const auto previous = PoseAniConfigMgr::Instance();
    Run();
    EXPECT_EQ(mgr().mgrsDic.at(typeid(PoseAniConfigMgr)), first);
    EXPECT_NE(PoseAniConfigMgr::Instance(), previous);
    // The first run refuses one of the two entries. In the second run the map is already filled,
    // so both are refused, and 1 + 2 gives 3.
    EXPECT_EQ(Errors("ConfigMgr InitPerConfig Error, asset path = Assets/ExportConfigs/PoseAniConfigMgr.txt, "
                     "error = PoseAniConfigMgr is loaded already"),
              3);
}

TEST_F(ConfigMgrTest, BuildSummaryProblemsFailTheRunButNotTheTables) {
    struct Case {
        const char* name;
        std::optional<std::string> misc;
        const char* error;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "AppMiscConfig 配置文件加载出错！"},
        {"not JSON", "git_version=1", "AppMiscConfig is not valid: the text is not JSON (parse error at byte 1)"},
        {"not an object", "[]", "AppMiscConfig is not valid: the JSON text is not an object but array"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Content(R"({"classConfigList":["PoseAniConfigMgr"]})", {}, c.misc);
        Run();
        EXPECT_TRUE(mgr().HasError());
        // A failed run still ends: HasInit tells that it is over, HasError how it went, and a
        // caller needs both.
        EXPECT_TRUE(mgr().HasInit());
        EXPECT_EQ(Errors(c.error), 1) << log_->All();
        EXPECT_EQ(AppMiscConfig::Instance(), nullptr);
        EXPECT_TRUE(PoseAniConfigMgr::Instance());
        // With no build summary record the summary text falls back to 未知 and does not fail.
        EXPECT_EQ(AppChannelConfig::GetUnityInfo().rfind("git_version:未知, ", 0), 0u);
    }
    TearDown();
    SetUp();
    // A null version is accepted, unlike a null in the channel file: no error is set, the log line
    // ends after the equals sign, and the summary shows 未知.
    Content(R"({"classConfigList":[]})", {}, R"({"git_version":null})");
    Run();
    EXPECT_FALSE(mgr().HasError());
    EXPECT_EQ(log_->Count("host 3 UnityInfo git version = "), 1);
    EXPECT_EQ(AppChannelConfig::GetUnityInfo().rfind("git_version:未知, ", 0), 0u);
}

TEST_F(ConfigMgrTest, CurrentLanguageRoutine) {
    Content(R"({"classConfigList":[]})", {{"Lang_TC.txt", "title=標題"}});
    // The routine takes the file name from Lang, so "TC" asks for Lang_TC.txt. It is started by
    // hand here, without a call to Init.
    AppChannelConfig::Lang = "TC";
    auto host = Common::CoroutineHelper::Instance();
    auto run = host->StartCoroutine(mgr().InitCurLangConfig());
    // The lambda captures by reference; the same form works below after `run` is assigned again.
    ASSERT_TRUE(StepsUntil([&] { return !run.running(); }));
    EXPECT_EQ(I18N::GetStr("title"), "標題");
    EXPECT_EQ(I18N::CurLang, I18N::LangType::TC);
    EXPECT_FALSE(mgr().HasError());

    // There is no Lang_VN.txt in the content. The failed load sets the error flag and leaves the
    // texts loaded before in use.
    AppChannelConfig::Lang = "VN";
    run = host->StartCoroutine(mgr().InitCurLangConfig());
    ASSERT_TRUE(StepsUntil([&] { return !run.running(); }));
    EXPECT_TRUE(mgr().HasError());
    EXPECT_EQ(Errors("Lang_VN.txt 配置文件加载出错！"), 1);
    EXPECT_EQ(I18N::GetStr("title"), "標題");
}

}  // namespace
}  // namespace Tamsel
