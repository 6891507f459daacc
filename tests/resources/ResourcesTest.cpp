// The packaged resources: templates and texts by path without extension, what is not there,
// what is not a template, and paths that would leave the folder.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/engine/Console.h"
#include "platform/engine/Engine.h"
#include "platform/resources/Resources.h"

namespace {

namespace fs = std::filesystem;
namespace Resources = Tamsel::Resources;
namespace Engine = Tamsel::Engine;

// Writes a small resource folder on disk, points the resource loader at it, and checks what loads
// by path and what is refused. SetUp saves the previous folder and console sink, and TearDown must
// put both back, because they are global and the installed sink writes into this test object.
// Console text gathers in one string, so a test can tell a silent miss from a reported error.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's files, and
        // leftovers of an earlier run are removed first.
        root_ = fs::temp_directory_path() / ("tamsel-resources-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        Write("packaged/Windows/Dialog.template", R"({"name": "Dialog", "children": [{"name": "Root"}]})");
        Write("packaged/Windows/Broken.template", R"({"name": 3})");
        Write("packaged/Texts/Both.txt", "from txt");
        Write("packaged/Texts/Both.json", "from json");
        // The length is given because the text starts with a zero byte, at which a plain literal
        // would end.
        Write("packaged/Texts/Data.bytes", std::string("\0\1", 2));
        // Lies beside the packaged folder, so the paths that climb out name a file that really
        // exists and their null result comes from refusal.
        Write("outside.template", R"({"name": "Outside"})");
        previous_ = Resources::Folder();
        Resources::SetFolder((root_ / "packaged").string());
        sink_ = Engine::Console::SetSink([this](Engine::LogType, const std::string& text) { console_ += text + "\n"; });
    }
    void TearDown() override {
        Engine::Console::SetSink(sink_);
        Resources::SetFolder(previous_);
        fs::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        const auto file = root_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    Engine::Engine engine_;
    fs::path root_;
    std::string previous_;
    std::string console_;
    Engine::ConsoleSink sink_;
};

TEST_F(ResourcesTest, LoadsTemplatesAndTextsByPathWithoutExtension) {
    auto dialog = Resources::LoadTemplate("Windows/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name, "Dialog");
    auto instance = dialog->Instantiate(nullptr);
    EXPECT_EQ(instance->transform().GetChild(0)->name(), "Root");

    // Both files exist under this name, so the result shows which extension wins.
    EXPECT_EQ(Resources::LoadText("Texts/Both"), "from txt");  // .txt before .json
    EXPECT_EQ(Resources::LoadText("Texts/Data"), std::string("\0\1", 2));
    EXPECT_TRUE(console_.empty()) << console_;
}

TEST_F(ResourcesTest, FindsNothingForMissingBrokenOrOutsidePaths) {
    EXPECT_EQ(Resources::LoadTemplate("Windows/None"), nullptr);
    EXPECT_EQ(Resources::LoadText("Windows/Dialog"), std::nullopt);  // a template is not a text
    EXPECT_TRUE(console_.empty()) << console_;

    // Unlike a missing path, a file that exists but cannot be read as a template is reported on
    // the console.
    EXPECT_EQ(Resources::LoadTemplate("Windows/Broken"), nullptr);
    EXPECT_NE(console_.find("packaged resource Windows/Broken: an object of the template has no name"),
              std::string::npos)
        << console_;

    const std::string absolute = (root_ / "outside").string();
    for (const std::string& path : std::vector<std::string>{"../outside", "Windows/../../outside", absolute, ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(Resources::LoadTemplate(path), nullptr);
    }
}

}  // namespace
