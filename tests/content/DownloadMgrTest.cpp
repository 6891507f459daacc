// Sizing and downloading bundles for content keys, with shared entries and progress texts.
#include <gtest/gtest.h>

#include "core/content/DownloadMgr.h"
#include "core/log/UnityLogHelper.h"
#include "platform/catalog/ContentPath.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Common;
using Tamsel::Catalog::ContentCatalog;

// Downloads bundles for content keys from the fixture's server and checks sizes, progress, flags
// and log texts. SetUp builds a ui bundle that depends on shared, so a key inside ui has to bring
// both. The tests ask the manager for a handle, step until it is done, then compare it with the
// built files and with the log lines gathered in host_. The manager is a singleton with entries
// shared between handles, so TearDown destroys it before the next test.
class DownloadMgrTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("src/main/ui/a.txt", std::string(30000, 'a'));
        Write("src/main/ui/b.txt", "b");
        Write("src/main/ui/bundle.json", R"({"dependencies": ["shared"]})");
        Write("src/main/shared/s.txt", "s");
        LoadCatalog(Build("main", "main"));
        // The lambda holds this fixture, so TearDown resets the log helper before the fixture
        // ends.
        UnityLogHelper::nativeLogCallback = [this](int, const std::string&, const std::string& text) { host_ += text + "\n"; };
    }
    void TearDown() override {
        UnityLogHelper::ResetForTesting();
        Singleton<DownloadMgr>::DestroyInstanceForTesting();
        ContentFixture::TearDown();
    }
    // Serves only half of the ui bundle when it is held back from the folder.
    void ExtendServer(httplib::Server& server) override {
        // The path is given as a function because the held file exists only after the failure test
        // has moved it there.
        Tamsel::Testing::ServeHalfOf(server, "/main/ui.bundle", [this] { return path("held/ui.bundle"); });
    }
    // Reads the size from the served folder, so expected totals follow whatever was built. It
    // throws if the bundle has been moved away.
    int64_t BundleSize(const std::string& name) {
        return static_cast<int64_t>(std::filesystem::file_size(path("www/main/" + name + ".bundle")));
    }
    DownloadMgr& mgr() { return DownloadMgr::Instance(); }
    std::string host_;
};

TEST_F(DownloadMgrTest, NothingToDownloadGivesAnEmptyFinishedHandle) {
    // No keys and an unknown key must end alike. With a total of 0 bytes the share done is fixed
    // at 1, so a progress bar shows a finished download.
    for (const auto& keys : {std::vector<std::string>{}, std::vector<std::string>{"no such key"}}) {
        auto handle = mgr().DownloadBundle(keys);
        EXPECT_TRUE(handle->infoList.empty());
        EXPECT_EQ(handle->TotalBytes, 0);
        EXPECT_FLOAT_EQ(handle->Percent(), 1.0f);
        EXPECT_TRUE(handle->IsDone());
        EXPECT_FALSE(handle->HasError());
        EXPECT_EQ(handle->TotalMBytes(), "0.0");
    }
}

TEST_F(DownloadMgrTest, MegabyteTextsFollowThePrecision) {
    BundleDownloadHandle handle;
    // 1572864 is 1.5 times 1048576, so a megabyte here is 1024 * 1024 bytes. One decimal is the
    // default, and SetPointCount(2) turns "1.5" into "1.50".
    handle.TotalBytes = 1572864;
    EXPECT_EQ(handle.TotalMBytes(), "1.5");
    handle.SetPointCount(2);
    EXPECT_EQ(handle.TotalMBytes(), "1.50");
    EXPECT_EQ(handle.CurrentMBytes(), "0.00");
}

TEST_F(DownloadMgrTest, SizingListsEachUncachedBundleOnce) {
    // Both keys live in ui, and ui needs shared, yet each bundle is listed a single time;
    // otherwise the byte total would count it twice.
    auto pre = mgr().GreateDownloadBundleInfo_PreDownload({"a.txt", "b.txt"});
    ASSERT_EQ(pre->infoList.size(), 2u);  // ui, then shared, each once
    EXPECT_EQ(pre->infoList[0]->filename, "ui");
    EXPECT_EQ(pre->infoList[1]->filename, "shared");
    EXPECT_EQ(pre->TotalBytes, BundleSize("ui") + BundleSize("shared"));
    // Sizing must not register entries as running downloads, so the dictionary stays empty.
    EXPECT_TRUE(mgr().BundleDict.empty());
    // Entries that never started: nothing downloaded, not done, no error.
    EXPECT_EQ(pre->CurrentDownload(), 0);
    EXPECT_FALSE(pre->IsDone());
    EXPECT_FALSE(pre->HasError());

    // Fetching shared by itself puts it in the cache, which leaves ui as the one bundle that a.txt
    // still needs.
    auto shared = mgr().DownloadBundle({"s.txt"});
    ASSERT_TRUE(StepsUntil([&] { return shared->IsDone(); }));
    auto after = mgr().GreateDownloadBundleInfo({"a.txt"});
    ASSERT_EQ(after->infoList.size(), 1u);  // the cached bundle drops out
    EXPECT_EQ(after->infoList[0]->filename, "ui");
    EXPECT_TRUE(mgr().IsNeedDownload({"a.txt"}));
    EXPECT_FALSE(mgr().IsNeedDownload({"s.txt"}));
}

TEST_F(DownloadMgrTest, TwoHandlesShareOneDownload) {
    // Both handles are asked for before any step, so the second request meets entries that are
    // still under way.
    auto first = mgr().DownloadBundle({"a.txt"});
    auto second = mgr().DownloadBundle({"b.txt", "a.txt"});
    // The loop below indexes both lists by the first one's size, so a mismatch has to stop the
    // test here. The entries are compared by identity, not by content.
    ASSERT_EQ(second->infoList.size(), first->infoList.size());
    for (size_t i = 0; i < first->infoList.size(); ++i) EXPECT_EQ(first->infoList[i], second->infoList[i]);
    // Counting from here leaves out requests made earlier.
    const int before = server_->requestCount();
    ASSERT_TRUE(StepsUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(server_->requestCount() - before, 2);  // ui and shared, once each
    EXPECT_FALSE(second->HasError());
    EXPECT_EQ(second->CurrentDownload(), second->TotalBytes);
    EXPECT_FLOAT_EQ(second->Percent(), 1.0f);
    // Finished entries leave the dictionary, while the handles still reach them through infoList.
    EXPECT_TRUE(mgr().BundleDict.empty());
    EXPECT_TRUE(first->infoList[0]->isOver && first->infoList[0]->isSuccess);
    EXPECT_NE(host_.find("ui: " + std::to_string(BundleSize("ui"))), std::string::npos) << host_;
    EXPECT_NE(host_.find("ui download over, is success: True"), std::string::npos) << host_;
}

TEST_F(DownloadMgrTest, DownloadFailingHalfWayReportsAnErrorAndCanRunAgain) {
    std::filesystem::create_directories(path("held"));
    // The catalog was loaded in SetUp, so a.txt still resolves to ui; just its file is gone from
    // the served folder and the half answer takes over.
    std::filesystem::rename(path("www/main/ui.bundle"), path("held/ui.bundle"));
    auto handle = mgr().DownloadBundle({"a.txt"});
    ASSERT_TRUE(StepsUntil([&] { return handle->IsDone(); }));
    EXPECT_TRUE(handle->HasError());
    EXPECT_TRUE(handle->infoList[0]->isOver);
    EXPECT_FALSE(handle->infoList[0]->isSuccess);
    // The total still counts the whole of ui, so a partial download stays below 1.
    EXPECT_LT(handle->Percent(), 1.0f);
    EXPECT_NE(host_.find("ui download over, is success: False"), std::string::npos) << host_;

    std::filesystem::rename(path("held/ui.bundle"), path("www/main/ui.bundle"));
    auto again = mgr().DownloadBundle({"a.txt"});
    ASSERT_EQ(again->infoList.size(), 1u);  // shared arrived the first time
    // A retry gets a new entry; reusing the failed one would carry over its isOver flag and look
    // finished at once.
    EXPECT_NE(again->infoList[0], handle->infoList[0]);
    ASSERT_TRUE(StepsUntil([&] { return again->IsDone(); }));
    EXPECT_FALSE(again->HasError());
}

}  // namespace
