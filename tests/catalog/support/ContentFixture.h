// A test's own content world: a scratch folder, content sources it writes, the builder's
// output served by a loopback HTTPS server, a bundle cache, and a fresh engine and catalog.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>

#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentCatalog.h"
#include "platform/engine/Console.h"
#include "platform/image/Image.h"
#include "platform/web/WebClient.h"
#include "tests/support/FrameSteps.h"
#include "tests/support/LoopbackServer.h"

namespace Tamsel::Testing {

// A small PNG of that size (textures are decoded when they load).
inline std::string PngHeader(uint32_t width, uint32_t height) {
    Image::Image image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    std::string png, error;
    Image::EncodePng(image, png, error);
    return png;
}

// Answers `route` with the announced length of the file at `heldFile` but only its first
// half, then drops the connection: a download that fails half way. Files in the served
// folder win over handlers, so the test moves the real file to `heldFile` first.
inline void ServeHalfOf(httplib::Server& server, const std::string& route, std::function<std::string()> heldFile) {
    server.Get(route, [heldFile](const httplib::Request&, httplib::Response& res) {
        std::ifstream in(heldFile(), std::ios::binary);
        auto bytes = std::make_shared<std::string>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                     const size_t half = bytes->size() / 2;
                                     if (offset >= half) return false;
                                     sink.write(bytes->data() + offset, std::min(length, half - offset));
                                     return true;
                                 });
    });
}

class ContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("tamsel-content-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(www());
        Catalog::ContentCatalog::ResetForTesting();
        Catalog::ContentCatalog::Instance().resourceManager().cache().SetFolder(path("cache"));
        server_ = std::make_unique<LoopbackServer>(path("tls"));
        ExtendServer(server_->server());
        server_->ServeFolder(www());
        server_->Start();
        Web::WebClient::Instance().SetCaFile(server_->certificate().certFile);
        previousSink_ = Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            console_ += std::string(Engine::LogTypeName(type)) + ": " + text + "\n";
        });
    }
    void TearDown() override {
        Catalog::ContentCatalog::ResetForTesting();
        Web::WebClient::Instance().AbortAll();
        Engine::Console::SetSink(previousSink_);
        server_.reset();
        std::filesystem::remove_all(root_);
    }
    // Handlers a test adds before the folder is mounted.
    virtual void ExtendServer(httplib::Server&) {}

    std::string path(const std::string& relative) const { return (root_ / relative).string(); }
    std::string www() const { return path("www"); }
    void Write(const std::string& relative, const std::string& bytes) const {
        const auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Builds sources under src/<name> into www/<name> and returns the catalog's URL.
    std::string Build(const std::string& name, const std::string& locatorId) {
        Catalog::ContentBuildOptions options;
        options.locatorId = locatorId;
        const auto result = Catalog::BuildContent(path("src/" + name), path("www/" + name), options);
        EXPECT_TRUE(result.ok) << result.error;
        return server_->url("/" + name + "/catalog.json");
    }
    // Loads a catalog and steps until it is registered.
    std::shared_ptr<Catalog::ResourceLocator> LoadCatalog(const std::string& address) {
        auto op = Catalog::ContentCatalog::Instance().LoadContentCatalogAsync(address);
        EXPECT_TRUE(Finish(op)) << console_;
        EXPECT_EQ(op->Status(), Catalog::AsyncOperationStatus::Succeeded) << op->OperationException();
        return op->Result();
    }
    bool Finish(const Catalog::OperationPtr& op) { return StepUntil(engine_, [&] { return op->IsDone(); }); }
    bool StepsUntil(const std::function<bool()>& done) { return StepUntil(engine_, done); }

    Engine::Engine engine_;
    std::filesystem::path root_;
    std::unique_ptr<LoopbackServer> server_;
    std::string console_;
    Engine::ConsoleSink previousSink_;
};

}  // namespace Tamsel::Testing
