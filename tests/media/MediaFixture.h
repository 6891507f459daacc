// A scratch folder per test, and the engine console's lines.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/engine/Console.h"

namespace Tamsel::Testing {

// Gives each test an empty folder under the system's temporary directory and gathers the console's
// lines in one string. The constructor clears and creates the folder, then diverts the console to
// itself; the destructor restores the earlier sink before it deletes the folder.
class MediaFolder {
public:
    MediaFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart, the two names keep tests apart. A test must be
        // running, as current_test_info() is null otherwise.
        root_ = std::filesystem::temp_directory_path() /
                ("tamsel-media-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previousSink_ = Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            console_ += std::string(Engine::LogTypeName(type)) + ": " + text + "\n";
        });
    }
    ~MediaFolder() {
        Engine::Console::SetSink(previousSink_);
        std::filesystem::remove_all(root_);
    }
    // The sink captures this object's address, and two owners would delete the same folder.
    MediaFolder(const MediaFolder&) = delete;
    MediaFolder& operator=(const MediaFolder&) = delete;

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    std::string Folder(const std::string& name) const {
        std::filesystem::create_directories(root_ / name);
        return Path(name);
    }

protected:
    std::filesystem::path root_;
    std::string console_;
    Engine::ConsoleSink previousSink_;
};

}  // namespace Tamsel::Testing
