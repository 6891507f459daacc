// A fresh scratch folder of the running test: <temp>/tamsel-<prefix>-<pid>-<suite>-<test>,
// emptied and made anew.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace Tamsel::Testing {

inline std::filesystem::path FreshScratchFolder(const std::string& prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string test = info ? std::string(info->test_suite_name()) + "-" + info->name() : "outside-a-test";
    auto folder =
        std::filesystem::temp_directory_path() / ("tamsel-" + prefix + "-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

}  // namespace Tamsel::Testing
