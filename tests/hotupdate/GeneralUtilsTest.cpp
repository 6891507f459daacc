// The size texts of the base download.
#include <gtest/gtest.h>

#include "shell/hotupdate/GeneralUtils.h"

namespace {

using Tamsel::GeneralUtils;

TEST(GeneralUtils, SizeTextsPickTheirUnitFromTheTotal) {
    struct Case {
        int64_t bytes;
        const char* text;
    };
    // The unit changes at 1048576 bytes: one byte less gives 1023.999 KB, which rounds to
    // "1024.0KB". MB is the largest unit, so 5 << 30 bytes read 5120.0MB.
    for (const Case& c : {Case{2000000, "1.9MB"}, Case{524288, "512.0KB"}, Case{0, "0.0KB"}, Case{1048575, "1024.0KB"},
                          Case{1048576, "1.0MB"}, Case{int64_t{5} << 30, "5120.0MB"}}) {
        EXPECT_EQ(GeneralUtils::GetDownloadSizeStr(c.bytes), c.text) << c.bytes;
    }
}

TEST(GeneralUtils, ProgressTextsUseTheTotalsUnitForBoth) {
    // 300 KB of a 2 MB total is 307200 / 1048576 = 0.29, shown as "0.3MB".
    EXPECT_EQ(GeneralUtils::GetDownloadProcessStr(300 * 1024, 2 * 1048576), "0.3MB/2.0MB");
    EXPECT_EQ(GeneralUtils::GetDownloadProcessStr(300 * 1024, 800 * 1024), "300.0KB/800.0KB");
    EXPECT_EQ(GeneralUtils::GetDownloadProcessStr(0, 0), "0.0KB/0.0KB");
    EXPECT_EQ(GeneralUtils::GetDownloadProcessStr(2 * 1048576, 2 * 1048576), "2.0MB/2.0MB");
}

}  // namespace
