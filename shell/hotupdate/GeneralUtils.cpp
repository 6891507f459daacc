/*
 * Formats byte counts as short size texts, with the total deciding between KB and MB.
 */
#include "shell/hotupdate/GeneralUtils.h"

#include <cstdio>

namespace Tamsel {
namespace {

constexpr double kKB = 1024.0;
constexpr double kMB = 1048576.0;

// The "f1" text of a value narrowed to a 32-bit float.
std::string F1(double value) {
    // Room enough for the longest finite float: a sign, 39 digits, the point and one decimal.
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(static_cast<float>(value)));
    return text;
}

}  // namespace

std::string GeneralUtils::GetDownloadSizeStr(int64_t totalBytesSize) {
    const double total = static_cast<double>(totalBytesSize);
    // 1536 bytes give "1.5KB", while 1048576 bytes, exactly 1 MB, already give "1.0MB".
    if (total / kMB < 1) return F1(total / kKB) + "KB";
    return F1(total / kMB) + "MB";
}

std::string GeneralUtils::GetDownloadProcessStr(int64_t downloadBytesSize, int64_t totalBytesSize) {
    const double downloaded = static_cast<double>(downloadBytesSize);
    const double total = static_cast<double>(totalBytesSize);
    // A total of 0 stays in KB, and nothing is divided by it.
    if (total / kMB < 1) return F1(downloaded / kKB) + "KB/" + F1(total / kKB) + "KB";
    return F1(downloaded / kMB) + "MB/" + F1(total / kMB) + "MB";
}

}  // namespace Tamsel
