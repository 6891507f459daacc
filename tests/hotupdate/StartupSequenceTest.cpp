// The start-up sequence end to end on the demo content, served by a loopback HTTPS server.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/content/ResManager.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/catalog/Sha256.h"
#include "platform/engine/Console.h"
#include "tests/hotupdate/StartupFixture.h"

namespace {

using Tamsel::HotUpdateMgr;
using Tamsel::I18N;
using Tamsel::Window_CommonAlert;
using Tamsel::Window_CommonLoading;
using Tamsel::WindowMgr;
namespace Engine = Tamsel::Engine;

class StartupSequence : public Tamsel::Testing::StartupFixture {
protected:
    // The marks the loading window's bar was sent to, in order, each once.
    void WatchMarks() {
        // The observer is static and captures this fixture, so it has to be set before the Init
        // whose marks are wanted.
        HotUpdateMgr::progressObserver = [this](float mark, const std::string& text) {
            // Only a repeat of the latest mark is dropped. A bar that went back would add a
            // smaller value, which the is_sorted check of the full run would catch.
            if (marks.empty() || marks.back() != mark) marks.push_back(mark);
            if (!text.empty()) downloadTexts.push_back({mark, text});
        };
    }
    // The floats are compared exactly, so a test has to ask with the very value that was sent.
    bool HasMark(float mark) const { return std::find(marks.begin(), marks.end(), mark) != marks.end(); }

    std::vector<float> marks;
    std::vector<std::pair<float, std::string>> downloadTexts;  // the marks sent with a text
};

TEST_F(StartupSequence, ARunCompletesAndSendsItsLogOnceAfterTheEndEvent) {
    WatchMarks();
    std::vector<std::string> order;
    bool loadingShownAtEnd = true;
    double endTime = 0;
    // The handler notes what is true at the moment of the event: whether the loading window still
    // shows, the game time, and how many logs the host has so far. Looking after the run could not
    // tell which came first.
    HotUpdateMgr::OnUpdateOver += Tamsel::Common::Action([&] {
        order.push_back("OnUpdateOver");
        loadingShownAtEnd = WindowMgr::Find<Window_CommonLoading>()->IsShowing();
        endTime = engine.time().time;
        order.push_back("logs so far " + std::to_string(HostStartupLogs().size()));
    });
    updater().Init();
    // RunToEnd also returns true when the run ends in the failure alert, so isInit is asserted
    // separately, with the recorded error as its message.
    ASSERT_TRUE(RunToEnd()) << console_;
    ASSERT_TRUE(updater().isInit) << updater().lastError << "\n" << console_;

    EXPECT_EQ(confirmations, 1) << "the base download asks once";
    // The count of 0 was taken inside the event handler, and the single log found below therefore
    // reached the host after it.
    EXPECT_EQ(order, (std::vector<std::string>{"OnUpdateOver", "logs so far 0"}));
    EXPECT_FALSE(loadingShownAtEnd) << "the loading window closes before the end event";
    EXPECT_TRUE(WindowMgr::Find<Window_CommonLoading>()) << "closed, not destroyed";
    const auto logs = HostStartupLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("获取更新大小:"), std::string::npos) << logs[0];
    EXPECT_NE(logs[0].find("BaseCommon_UpdateContentSuccess\n"), std::string::npos) << logs[0];
    EXPECT_TRUE(logs[0].ends_with("Unity 初始化完毕！\n")) << logs[0];
    EXPECT_EQ(logs[0], updater().updateInfoSB);

    // The marks of the fixed steps are sent in every full run. Those between 0.20 and 0.85 depend
    // on how the download falls into frames, so they are not asked for here.
    for (float mark : {0.0f, 0.02f, 0.05f, 0.10f, 0.12f, 0.15f, 0.20f, 0.90f, 0.92f, 0.94f, 0.95f, 0.98f, 1.0f}) {
        EXPECT_TRUE(HasMark(mark)) << "mark " << mark;
    }
    EXPECT_TRUE(std::is_sorted(marks.begin(), marks.end()));
    // The download moves the bar between 0.20 and 0.85 with its "done/total" text (a loopback
    // download may end within the frame of its first look, at 0.20).
    ASSERT_FALSE(downloadTexts.empty());
    for (const auto& [mark, text] : downloadTexts) {
        EXPECT_TRUE(mark >= 0.2f && mark <= 0.85f) << mark;
        EXPECT_NE(text.find('/'), std::string::npos) << text;
    }
    // The window still holds the tip of the base texts, compared through the same key so that the
    // check does not depend on the language.
    EXPECT_EQ(WindowMgr::Find<Window_CommonLoading>()->tipStr, I18N::GetStr("BaseCommon_Gengxinjichupeizhi"));
    // Two sources of texts are checked: the base texts read at the start and the language table
    // that comes with the content.
    EXPECT_EQ(I18N::GetStr("BaseCommon_Queren"), "OK") << "the base texts of the host's language (EN)";
    EXPECT_EQ(I18N::GetStr("Demo_Welcome"), "Welcome to the demo") << "the content's language table";
    EXPECT_EQ(updater().warmedVariants, 5);
    EXPECT_TRUE(Tamsel::Render::Shader::Find("Demo/Tint")) << "the content's shaders are known by name";
    EXPECT_NE(console_.find("shader 个数 2 变体个数 5"), std::string::npos) << console_;
    EXPECT_NE(console_.find("dont need update catalogs"), std::string::npos);
    // The fixture cleared this id in SetUp, so the value was set by this run.
    EXPECT_EQ(Tamsel::Common::ResManager::CommonResourceLoactorId, "common");
    EXPECT_TRUE(Tamsel::ILRuntimeMgr::Instance()->IsLoad());
    EXPECT_GE(endTime, 0.2) << "the end comes at least 0.2 s after the last mark";
}

TEST_F(StartupSequence, APackagedBundleLoadsFromThePackagedFolderNotTheServer) {
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(updater().isInit) << updater().lastError;
    EXPECT_EQ(updater().inPackageABs, (std::set<std::string>{"base_face"}));
    const auto paths = ServedPaths();
    auto served = [&](const std::string& name) {
        return std::any_of(paths.begin(), paths.end(), [&](const std::string& p) { return p.ends_with(name); });
    };
    // The body bundle is the control: it shows that the server's path list does record bundles,
    // which gives the absence of the face bundle its meaning.
    EXPECT_TRUE(served("/base_body.bundle"));
    EXPECT_FALSE(served("/base_face.bundle")) << "listed in InPackageABs.txt";

    // The packaged one loads from the packaged folder through the rewrite.
    bool loaded = false;
    // The object arrives through a callback in a later frame, so the test steps frames until the
    // flag is set.
    Tamsel::Common::ResManager::Instance().LoadInstanceObjAsync("Assets/Avatar/Face/Face.template",
                                                                [&](std::shared_ptr<Engine::GameObject> face) {
                                                                    loaded = true;
                                                                    EXPECT_EQ(face->name(), "Base_Face");
                                                                });
    ASSERT_TRUE(StepUntil([&] { return loaded; }, 100));
    EXPECT_FALSE(served("/base_face.bundle"));
}

TEST_F(StartupSequence, TheRewriteRedirectsOnlyListedBundles) {
    // The list is set by hand, so the rewrite is tested without a start-up run.
    updater().inPackageABs = {"base_face"};
    using Tamsel::Catalog::ResourceLocation;
    ResourceLocation listed{Tamsel::Catalog::LocationKind::Bundle,
                            "base_face",
                            "https://x/base_face.bundle",
                            "",
                            {},
                            std::make_shared<Tamsel::Catalog::BundleRequestOptions>("base_face", "h", 1)};
    // The copy keeps the options made for base_face and changes just the key and the address. That
    // its address comes back as it was shows that the options do not decide the rewrite.
    ResourceLocation unlisted = listed;
    unlisted.PrimaryKey = "base_body";
    unlisted.InternalId = "https://x/base_body.bundle";
    // This one has a listed key but is an asset, so the kind of the location must be checked as
    // well as the key.
    ResourceLocation asset{Tamsel::Catalog::LocationKind::Asset, "base_face", "Assets/a.txt", "TextAsset", {}, nullptr};
    // The new address is built from the packaged folder and the key, so the ".bundle" ending of
    // the remote address is gone.
    EXPECT_EQ(updater().Addressables_InternalIdTransformFunc(listed),
              "file://" + packaged_.string() + "/InPackageABs/base_face");
    EXPECT_EQ(updater().Addressables_InternalIdTransformFunc(unlisted), "https://x/base_body.bundle");
    EXPECT_EQ(updater().Addressables_InternalIdTransformFunc(asset), "Assets/a.txt") << "not a bundle";
}

TEST_F(StartupSequence, NothingToDownloadShowsNoDialog) {
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(updater().isInit);
    // The bundles are cached now: a second run asks nothing.
    marks.clear();
    // The observer is set after the first run, so the marks belong to the second run alone.
    WatchMarks();
    // RunToEnd looks at isInit before it steps a frame. If Init left the flag of the first run
    // standing, the wait would end at once and the checks below would see the old run.
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(updater().isInit) << updater().lastError;
    // The one confirmation is that of the first run; the count is not reset between the two.
    EXPECT_EQ(confirmations, 1);
    EXPECT_NE(updater().updateInfoSB.find("获取更新大小:0\n"), std::string::npos);
    EXPECT_FALSE(HasMark(0.85f)) << "the bar goes from 0.20 to the next mark";
}

TEST_F(StartupSequence, NoNetworkShowsTheAlertAfterOneHundredChecks) {
    // Set after SetUp, which resets the application state.
    Engine::Application::internetReachability = Engine::NetworkReachability::NotReachable;
    updater().Init();
    // The clock is read at the first check, so that frames spent on earlier steps do not count
    // towards the wait.
    ASSERT_TRUE(StepUntil([this] { return updater().checkNetCount > 0; }, 5, 0.1f));
    const double begin = engine.time().time;  // the first check
    // Frames of 0.1 s: each wait between two checks takes one frame.
    ASSERT_TRUE(StepUntil([this] { return AlertShown(); }, 200, 0.1f));
    EXPECT_EQ(updater().checkNetCount, 100);
    // 100 checks have 99 waits between them, and 99 * 0.1 s = 9.9 s. The tolerance of 0.11 leaves
    // room for one frame more or less.
    EXPECT_NEAR(engine.time().time - begin, 9.9, 0.11);
    EXPECT_EQ(updater().lastError, "CheckNetStatus Error: no network");
    EXPECT_EQ(alert()->btnMode, Window_CommonAlert::BtnMode::TwoBtn);
    // The alert joins a translated sentence and the untranslated error with ": ".
    EXPECT_EQ(alert()->content,
              "The settings could not be prepared, please try again!: CheckNetStatus Error: no network");
    EXPECT_EQ(alert()->cancleStr, "Quit");
    EXPECT_EQ(alert()->confirmStr, "Retry");

    // Quit asks the host to quit the app.
    alert()->OnCancle();
    bool quit = false;
    std::string calls;
    // The texts of all the calls are gathered so that a failure can show what the host received in
    // place of the quit action.
    for (const auto& call : host_.channel()->Calls()) {
        calls += call.text + "\n";
        quit |= call.text == "onUnityOpenAction(int 9)";
    }
    EXPECT_TRUE(quit) << calls;
    EXPECT_TRUE(HostStartupLogs().empty()) << "a failed run sends no log";
}

TEST_F(StartupSequence, AMissingBaseFileShowsTheKeys) {
    Tamsel::Resources::SetFolder(scratch("no-resources"));
    // The files of the two windows are copied over because the alert itself has to load from this
    // folder. What is left out is the base language file.
    std::filesystem::create_directories(scratch("no-resources/CommonLoading"));
    for (const char* file : {"Window_CommonAlert.template", "Window_CommonAlert.ui.json",
                             "Window_CommonLoading.template", "Window_CommonLoading.ui.json"}) {
        std::filesystem::copy(std::string(TAMSEL_SOURCE_DIR) + "/content/packaged-resources/CommonLoading/" + file,
                              scratch("no-resources/CommonLoading"));
    }
    updater().Init();
    // Ten frames are enough because the run fails at one of its first steps, before any download.
    ASSERT_TRUE(StepUntil([this] { return AlertShown(); }, 10));
    EXPECT_EQ(updater().lastError, "Not find file BaseLangConfigs/BaseLang_EN");
    // Without the base texts each lookup gives back its key, so the alert can still be shown and
    // its buttons told apart.
    EXPECT_EQ(alert()->title, "BaseCommon_Gengxinjichupeizhi");
    EXPECT_EQ(alert()->content, "BaseCommon_GengxinjichupeizhiError: Not find file BaseLangConfigs/BaseLang_EN");
    EXPECT_EQ(alert()->cancleStr, "BaseCommon_Tuichu");
    EXPECT_EQ(alert()->confirmStr, "BaseCommon_Chongshi");
}

// The function breaks one thing in the content or configuration after SetUp has made a good copy,
// so each case fails at a step of its own. The error is given by its beginning, since some errors
// go on with a path or other detail.
struct FailureCase {
    std::string name;
    std::function<void(StartupSequence&)> breakIt;
    std::string lastError;  // how the recorded error begins
};

class FailedStep : public StartupSequence, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedStep, EndsTheRunInTheAlertWithItsError) {
    // The break must come before Init, which starts reading the files that the cases remove or
    // change.
    GetParam().breakIt(*this);
    updater().Init();
    // This ends on the alert with two buttons. A case that fails after the download question has
    // had that question confirmed by RunToEnd on the way.
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(updater().isInit);
    EXPECT_TRUE(updater().hasError);
    EXPECT_TRUE(updater().lastError.starts_with(GetParam().lastError)) << updater().lastError;
    ASSERT_TRUE(AlertShown());
    // The alert shows the same error that is recorded, after its translated sentence.
    EXPECT_TRUE(alert()->content.ends_with(": " + updater().lastError)) << alert()->content;
    EXPECT_TRUE(HostStartupLogs().empty());
}

// The last argument names each test after its case. GoogleTest needs these names to be unique and
// made of letters, digits or underscores, which is why they are written as one word.
INSTANTIATE_TEST_SUITE_P(
    Steps, FailedStep,
    ::testing::Values(
        FailureCase{"NoChannelConfiguration",
                    [](StartupSequence& t) { std::filesystem::remove(t.packaged_ / "AppChannelConfig.txt"); },
                    "InitAppChannelConfig uwr.error:Cannot open file "},
        FailureCase{"AKeyMissing", [](StartupSequence& t) { t.WriteChannelConfig(t.server_->url("/aa"), false); },
                    "init AppChannelConfig failed"},
        FailureCase{"ARefusedChannelConfiguration",
                    [](StartupSequence& t) { std::ofstream(t.packaged_ / "AppChannelConfig.txt") << "not TEA"; },
                    "init AppChannelConfig failed: "},
        FailureCase{"NoPackagedBundleList",
                    [](StartupSequence& t) { std::filesystem::remove(t.packaged_ / "InPackageABs.txt"); },
                    "InitInPackageABs Error: Cannot open file "},
        FailureCase{"NoCommonCatalog",
                    [](StartupSequence& t) { std::filesystem::remove(t.catalogFolder() / "catalog_V1.0.json"); },
                    "loadAdditionalCatalog failed!"},
        FailureCase{"AMissingBundle",
                    [](StartupSequence& t) { std::filesystem::remove(t.catalogFolder() / "base_body.bundle"); },
                    "The basic content could not be updated"},
        FailureCase{"NoVariantCollection",
                    [](StartupSequence& t) {
                        // A catalog without the collection's entry: the shader step's failure path.
                        auto path = t.catalogFolder() / "catalog_V1.0.json";
                        std::ifstream in(path);
                        std::string text((std::istreambuf_iterator<char>(in)), {});
                        // Closed here because the same path is opened for writing below.
                        in.close();
                        const std::string key = "NewShaderVariants.shadervariants";
                        // The loop ends because the replacement does not contain the key it
                        // searches for. All occurrences have to go, as one left behind could still
                        // name the collection.
                        for (size_t at; (at = text.find(key)) != std::string::npos;)
                            text.replace(at, key.size(), "Gone.shadervariants");
                        std::ofstream(path) << text;
                        // The hash file is written anew from the changed text, so that the two
                        // agree and the run gets past the catalog to the shader step.
                        std::ofstream(t.catalogFolder() / "catalog_V1.0.hash") << Tamsel::Catalog::Sha256Hex(text);
                    },
                    "WarmUp shaders failed"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(StartupSequence, AnExceptionInsideTheCatalogUpdateEndsInTheAlert) {
    // This takes the place of the fixture's sink, so it has to keep filling console_ itself. It
    // throws out of a log call, which puts the exception in the middle of the catalog step.
    Engine::Console::SetSink([this](Engine::LogType, const std::string& text) {
        console_ += text + "\n";
        if (text.starts_with("check catalog status")) throw std::runtime_error("the console broke");
    });
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(updater().lastError, "UpdateCatalog Error: the console broke");
    // The flag is set on failure too. If it stayed false, whatever waits for it would go on
    // waiting.
    EXPECT_TRUE(updater().isCatalogReady) << "the catalog step does not wait for good";
    EXPECT_TRUE(AlertShown());
}

TEST_F(StartupSequence, AFailedRunAndAGoodRetryKeepBothInTheLog) {
    const auto catalog = catalogFolder() / "catalog_V1.0.json";
    // The catalog is moved aside and not deleted, so that the retry can find the same file again.
    std::filesystem::rename(catalog, scratch("catalog.json"));
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(updater().lastError, "loadAdditionalCatalog failed!");
    EXPECT_TRUE(updater().hasLoadBaseLangConfig);

    std::filesystem::rename(scratch("catalog.json"), catalog);
    // The folder now holds nothing to read, so a retry that loaded the base texts again would fail
    // there.
    Tamsel::Resources::SetFolder(scratch("gone"));  // the base texts are not read again
    alert()->OnConfirm();                           // retry
    // RunToEnd checks before its first step, so it relies on the confirm having closed the failure
    // alert; an alert still open would end the wait with isInit false.
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(updater().isInit) << updater().lastError;
    // A filled lastError therefore does not mean that the latest run failed; isInit tells that.
    EXPECT_EQ(updater().lastError, "loadAdditionalCatalog failed!") << "a retry keeps the old text";
    const auto logs = HostStartupLogs();
    // The failed run sent nothing, and the good one sends a single log that holds the lines of
    // both.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("loadAdditionalCatalog failed!\n"), std::string::npos);
    EXPECT_NE(logs[0].find("Unity 初始化完毕！\n"), std::string::npos);
}

TEST_F(StartupSequence, AFailedScriptLoadEndsInTheAlertAndARetryLoadsAgain) {
    // The fixture has already filled the settings from the build, so just the key is spoiled here,
    // before Init uses it.
    Tamsel::ILRuntimeMgr::Settings().teaKey = "WrongKey-0123456789abcdefghijklm";
    updater().Init();
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(updater().isInit);
    EXPECT_TRUE(updater().lastError.starts_with("Load HotScriptDll failed at ")) << updater().lastError;

    // Only the key is put back. Assigning the whole of FromBuild would also replace the public key
    // that the fixture read from its file.
    Tamsel::ILRuntimeMgr::Settings().teaKey = Tamsel::ScriptHostSettings::FromBuild().teaKey;
    alert()->OnConfirm();
    ASSERT_TRUE(RunToEnd());
    EXPECT_TRUE(updater().isInit) << updater().lastError;
    // The failed load must not block the second one: the same manager instance is loaded after the
    // retry.
    EXPECT_TRUE(Tamsel::ILRuntimeMgr::Instance()->IsLoad());
}

TEST_F(StartupSequence, AnExceptionFromTheHostEnvironmentIsTheFirstStepsError) {
    // The lambda names its return type because its body only throws; without that it would return
    // void and not fit the seam.
    Tamsel::HostEnvironmentSeam::Set(
        []() -> Tamsel::HostEnvironmentAnswers { throw std::runtime_error("no EnvConfig"); });
    updater().Init();
    ASSERT_TRUE(StepUntil([this] { return AlertShown(); }, 10));
    // The step puts its own name before the exception's text, so the alert tells where the run
    // stopped.
    EXPECT_EQ(updater().lastError, "InitAppEnv Error: no EnvConfig");
}

}  // namespace
