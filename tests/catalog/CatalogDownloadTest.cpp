// Download sizes and dependency downloads into the bundle cache.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/catalog/ContentPath.h"
#include "tests/catalog/support/ContentFixture.h"

namespace {

using namespace Tamsel::Catalog;

// Checks what a caller learns about a bundle download: the bytes still to fetch, the progress, the
// end state with its error text, and what the cache holds afterwards. Both fixtures write source
// folders, build them into the served folder, load the catalog and then step operations until they
// finish. A test gives a bundle a misbehaving answer by moving or deleting its built file, which
// lets a handler from ExtendServer reply while the catalog still declares the real size. Downloads
// change the cache, so within a test the order of size queries and downloads matters.
class CatalogDownloadTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        // The tests read sizes from the built files, so this length can change without touching an
        // expected number.
        Write("src/main/ui/Assets/UI/title.txt", std::string(40000, 't'));
        // A ui asset therefore brings two bundles, while common.txt brings only shared.
        Write("src/main/ui/bundle.json", R"({"dependencies": ["shared"]})");
        Write("src/main/shared/Assets/common.txt", "common");
        url_ = Build("main", "main");
        LoadCatalog(url_);
    }
    // Serves only the first half of the ui bundle and then drops the connection.
    void ExtendServer(httplib::Server& server) override {
        // The path is passed as a callable because held/ui.bundle does not exist until a test
        // moves it there.
        Tamsel::Testing::ServeHalfOf(server, "/main/ui.bundle", [this] { return path("held/ui.bundle"); });
    }
    // Steps the query to its end before reading the result. EXPECT is used because ASSERT cannot
    // appear in a function that returns a value.
    int64_t Size(const std::vector<std::string>& keys) {
        auto op = ContentCatalog::Instance().GetDownloadSizeAsync(keys);
        EXPECT_TRUE(Finish(op));
        return op->Result();
    }
    // Reads the served folder, so the bundle must still be there: file_size throws once a test has
    // moved it.
    int64_t BundleSize(const std::string& name) {
        return static_cast<int64_t>(std::filesystem::file_size(path("www/main/" + name + ".bundle")));
    }
    std::string url_;
};

// Percent() gives a fraction from 0 to 1, not a number up to 100. The done flag outranks the
// counts: 200 of 400 gives 1 when done, while 100 of 400 not yet done gives 0.25. A zero total
// must not reach a division.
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
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_FLOAT_EQ((DownloadStatus{c.total, c.downloaded, c.done}.Percent()), c.percent);
    }
}

TEST_F(CatalogDownloadTest, SizesCountOnlyBundlesNotCachedYet) {
    const int64_t ui = BundleSize("ui"), shared = BundleSize("shared");
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui + shared);
    EXPECT_EQ(Size({"Assets/common.txt", "Assets/UI/title.txt"}), ui + shared);  // each bundle once
    // An unknown key counts as zero bytes, and the query still finishes.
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
    // The result lists bundle names, not the asset keys that were asked for.
    EXPECT_EQ(download->Result(), std::vector<std::string>{"shared"});
    // With shared cached, the same key drops from ui + shared to ui alone.
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui);
}

TEST_F(CatalogDownloadTest, DownloadFailingHalfWayCachesNothingAndCanBeRetried) {
    std::filesystem::create_directories(path("held"));
    // Moved after the catalog was loaded, so the full size is still expected while the
    // half-sending handler answers.
    std::filesystem::rename(path("www/main/ui.bundle"), path("held/ui.bundle"));
    auto download = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/UI/title.txt"}, false);
    ASSERT_TRUE(Finish(download));
    EXPECT_EQ(download->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(download->OperationException().find("Unable to download bundle ui"), std::string::npos)
        << download->OperationException();
    const auto status = download->GetDownloadStatus();
    // A failed download keeps its byte counts, so the figure lies strictly between zero and the
    // total.
    EXPECT_GT(status.DownloadedBytes, 0);
    EXPECT_LT(status.DownloadedBytes, status.TotalBytes);
    const int64_t ui = static_cast<int64_t>(std::filesystem::file_size(path("held/ui.bundle")));
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), ui);  // shared arrived; ui is still to fetch

    // With the file back in the served folder it wins over the handler, and the retry gets the
    // whole bundle.
    std::filesystem::rename(path("held/ui.bundle"), path("www/main/ui.bundle"));
    auto retry = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/UI/title.txt"}, false);
    ASSERT_TRUE(Finish(retry));
    EXPECT_EQ(retry->Status(), AsyncOperationStatus::Succeeded) << retry->OperationException();
    EXPECT_EQ(Size({"Assets/UI/title.txt"}), 0);
}

TEST_F(CatalogDownloadTest, ConcurrentDownloadsOfOneBundleShareOneRequest) {
    auto first = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/common.txt"}, false);
    auto second = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/common.txt"}, false);
    // Downloads start on a later frame, so this count is still taken before the shared request
    // goes out.
    const int before = server_->requestCount();
    ASSERT_TRUE(StepsUntil([&] { return first->IsDone() && second->IsDone(); }));
    EXPECT_EQ(first->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(second->Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(server_->requestCount() - before, 1);
}

}  // namespace

namespace {

using namespace Tamsel::Catalog;

// Bundles served by a hostile server: one floods without end, one falls silent.
class HostileBundleServerTest : public Tamsel::Testing::ContentFixture {
protected:
    void SetUp() override {
        ContentFixture::SetUp();
        Write("src/hostile/flood/Assets/flood.txt", "flood");
        Write("src/hostile/silent/Assets/silent.txt", "silent");
        Write("src/hostile/trickle/Assets/trickle.txt", "trickle");
        // The build must come before the removal below: the catalog needs the real sizes and
        // hashes of bundles that will have no file.
        Build("hostile", "hostile");
        // Files in the served folder win over handlers: the handlers answer once they are gone.
        for (const char* name : {"flood", "silent", "trickle"})
            std::filesystem::remove(path(std::string("www/hostile/") + name + ".bundle"));
        LoadCatalog(server_->url("/hostile/catalog.json"));
    }
    void TearDown() override {
        // The web client is one shared instance, so limits set by a test would otherwise carry
        // over into later tests.
        Tamsel::Web::WebClient::Instance().SetLimits({});
        ContentFixture::TearDown();
    }
    void ExtendServer(httplib::Server& server) override {
        Tamsel::Testing::ServeEndlessBody(server, "/hostile/flood.bundle", flooded_);
        server.Get("/hostile/silent.bundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // The first call sends four bytes. The next sleeps 2.5 s, longer than the 1 s
                // stall limit used below, and then ends the response.
                if (offset == 0) return sink.write("TSLB", 4);
                std::this_thread::sleep_for(std::chrono::milliseconds(2500));
                return false;
            });
        });
        // A byte every 100 ms for 3 s: never stalled, never done in time.
        server.Get("/hostile/trickle.bundle", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                // Each call sends one byte, so the offset also counts the calls: 30 of them at 100
                // ms make the 3 s.
                if (offset >= 30) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return sink.write("x", 1);
            });
        });
    }
    // Counts what the endless handler sends. It is atomic because handlers run on the server's
    // threads while the test reads it.
    std::shared_ptr<std::atomic<int64_t>> flooded_ = std::make_shared<std::atomic<int64_t>>(0);
};

TEST_F(HostileBundleServerTest, FloodedDownloadStopsAtTheDeclaredSize) {
    LocationList found;
    ASSERT_TRUE(ContentCatalog::Instance().Locate("Assets/flood.txt", "", found));
    // The first dependency is the asset's own bundle, and its Data carries the size that the
    // catalog declares.
    const auto* options = dynamic_cast<const BundleRequestOptions*>(found[0]->Dependencies.at(0)->Data.get());
    ASSERT_TRUE(options);
    auto download = ContentCatalog::Instance().DownloadDependenciesAsync({"Assets/flood.txt"}, false);
    ASSERT_TRUE(Finish(download));
    EXPECT_EQ(download->Status(), AsyncOperationStatus::Failed);
    EXPECT_NE(
        download->OperationException().find("Response larger than " + std::to_string(options->BundleSize) + " bytes"),
        std::string::npos)
        << download->OperationException();
    EXPECT_LE(download->GetDownloadStatus().DownloadedBytes, options->BundleSize);
    // Socket buffers can take more than the client accepts, so the bound is loose: 32 * 1,048,576
    // = 33,554,432 bytes only shows that the sending stopped.
    EXPECT_LT(flooded_->load(), int64_t{32} << 20);
    EXPECT_FALSE(ContentCatalog::Instance().resourceManager().cache().IsCached(*options));
}

TEST_F(HostileBundleServerTest, SlowServersFailTheDownloadAtTheirTimeOut) {
    struct Case {
        const char* key;
        double total, stall;  // the web limits in force
        const char* errorPart;
    };
    // Each row makes one limit short and the other generous, so only one can end the download.
    // Trickle's 100 ms gaps stay far below 30 s, and silent ends long before 300 s. The text "imed
    // out" matches with either a capital or a small first letter.
    const Case cases[] = {
        {"Assets/trickle.txt", 1, 30, "imed out"},  // never stalled: the default total time-out ends it
        {"Assets/silent.txt", 300, 1, "stalled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Tamsel::Web::WebLimits limits;
        limits.defaultTimeoutSeconds = c.total;
        limits.stallTimeoutSeconds = c.stall;
        // The limits must be in place before the download starts.
        Tamsel::Web::WebClient::Instance().SetLimits(limits);
        auto download = ContentCatalog::Instance().DownloadDependenciesAsync({c.key}, false);
        ASSERT_TRUE(Finish(download));
        EXPECT_EQ(download->Status(), AsyncOperationStatus::Failed);
        EXPECT_NE(download->OperationException().find(c.errorPart), std::string::npos)
            << download->OperationException();
    }
}

}  // namespace
