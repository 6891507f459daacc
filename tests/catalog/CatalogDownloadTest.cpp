// Download sizes and dependency downloads into the bundle cache.
#include <gtest/gtest.h>

#include "platform/catalog/ContentPath.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Catalog;

class CatalogDownloadTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("src/main/ui/Assets/UI/title.txt", std::string(40000, 't'));
        Write("src/main/ui/bundle.json", R"({"dependencies": ["shared"]})");
        Write("src/main/shared/Assets/common.txt", "common");
        url_ = Build("main", "main");
        LoadCatalog(url_);
    }
    // Serves only the first half of the ui bundle and then drops the connection.
    void ExtendServer(httplib::Server& server) override {
        Tamsel::Testing::ServeHalfOf(server, "/main/ui.bundle", [this] { return path("held/ui.bundle"); });
    }
    int64_t Size(const std::vector<std::string>& keys) {
        auto op = ContentCatalog::Instance().GetDownloadSizeAsync(keys);
        EXPECT_TRUE(Finish(op));
        return op->Result();
    }
    int64_t BundleSize(const std::string& name) {
        return static_cast<int64_t>(std::filesystem::file_size(path("www/main/" + name + ".bundle")));
    }
    std::string url_;
};

TEST(DownloadStatusTest, FractionDone) {
    struct Case {
        int64_t total, downloaded;
        bool done;
        float percent;
    };
    const Case cases[] = {
        {0, 0, false, 0.0f},        // not started: the total is not known yet
        {0, 0, true, 1.0f},         // nothing to download
        {400, 100, false, 0.25f},
        {400, 400, false, 1.0f},
        {400, 200, true, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.downloaded) + (c.done ? " done" : ""));
        EXPECT_FLOAT_EQ((DownloadStatus{c.total, c.downloaded, c.done}.Percent()), c.percent);
    }
}

TEST_F(CatalogDownloadTest, SizesCountOnlyBundlesNotCachedYet) {
    const int64_t ui = BundleSize("ui"), shared = BundleSize("shared");
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui + shared);
    EXPECT_EQ(Size({"Assets/common.txt", "Assets/UI/title.txt"}), ui + shared);  // each bundle once
    EXPECT_EQ(Size({"no such key"}), 0);

    auto download = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/common.txt"}, false);
    EXPECT_EQ(download->GetDownloadStatus().TotalBytes, 0);  // starts on the next frame
    EXPECT_FLOAT_EQ(download->GetDownloadStatus().Percent(), 0.0f);  // a progress bar stays put
    ASSERT_TRUE(Finish(download));
    ASSERT_EQ(download->Status(), AsyncOperationStatus::Succeeded) << download->OperationException();
    const auto status = download->GetDownloadStatus();
    EXPECT_EQ(status.TotalBytes, shared);
    EXPECT_EQ(status.DownloadedBytes, shared);
    EXPECT_TRUE(status.IsDone);
    EXPECT_EQ(download->Result(), std::vector<std::string>{"shared"});
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui);
}

TEST_F(CatalogDownloadTest, DownloadFailingHalfWayCachesNothingAndCanBeRetried) {
    std::filesystem::create_directories(path("held"));
    std::filesystem::rename(path("www/main/ui.bundle"), path("held/ui.bundle"));
    auto download = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/UI/title.txt"}, false);
    ASSERT_TRUE(Finish(download));
    EXPECT_EQ(download->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(download->OperationException().find("Unable to download bundle ui"), std::string::npos)
        << download->OperationException();
    const auto status = download->GetDownloadStatus();
    EXPECT_GT(status.DownloadedBytes, 0);
    EXPECT_LT(status.DownloadedBytes, status.TotalBytes);
    const int64_t ui = static_cast<int64_t>(std::filesystem::file_size(path("held/ui.bundle")));
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui);  // shared arrived; ui is still to fetch

    std::filesystem::rename(path("held/ui.bundle"), path("www/main/ui.bundle"));
    auto retry = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/UI/title.txt"}, false);
    ASSERT_TRUE(Finish(retry));
    EXPECT_EQ(retry->Status(), AsyncOperationStatus::Succeeded) << retry->OperationException();
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), 0);
}

TEST_F(CatalogDownloadTest, ConcurrentDownloadsOfOneBundleShareOneRequest) {
    auto first = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/common.txt"}, false);
    auto second = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/common.txt"}, false);
    const int before = server_->requestCount();
    ASSERT_TRUE(StepsUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(first->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(second->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(server_->requestCount() - before, 1);
}

}  // namespace
