// A scratch folder for real database files, and the lines the store writes to the engine
// console and to the host's log hook.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/log/UnityLogHelper.h"
#include "platform/engine/Console.h"
#include "shell/store/SqliteDBHelper.h"

namespace Tamsel::Testing {

class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = std::filesystem::temp_directory_path() /
                ("tamsel-store-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previousSink_ = Engine::Console::SetSink([this](Engine::LogType type, const std::string& text) {
            console_ += std::string(Engine::LogTypeName(type)) + ": " + text + "\n";
        });
        Common::UnityLogHelper::nativeLogCallback = [this](int level, const std::string& tag, const std::string& text) {
            host_ += std::to_string(level) + " " + tag + " " + text + "\n";
        };
    }
    void TearDown() override {
        Common::UnityLogHelper::ResetForTesting();
        Engine::Console::SetSink(previousSink_);
        std::filesystem::remove_all(root_);
    }

    std::string path(const std::string& name) const { return (root_ / name).string(); }
    std::string Connection(const std::string& name) const { return SqliteDBHelper::DBPathHeader + path(name); }
    bool Has(const std::string& text, const std::string& part) const { return text.find(part) != std::string::npos; }
    // Drops what was logged so far, so a test sees only the lines of the step that follows.
    void ClearLogs() {
        console_.clear();
        host_.clear();
    }
    // The number of rows of a table, read through a second store object.
    int64_t CountRows(const std::string& file, const std::string& table) {
        SqliteDBHelper other(Connection(file));
        auto rows = other.ExecuteQuery("SELECT COUNT(*) FROM " + table);
        return rows && rows->Read() ? rows->GetInt64(0) : -1;
    }

    std::filesystem::path root_;
    std::string console_;
    std::string host_;
    Engine::ConsoleSink previousSink_;
};

}  // namespace Tamsel::Testing
