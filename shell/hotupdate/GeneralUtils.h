// The size texts of the base download: a byte count in KB (bytes / 1024) or MB
// (bytes / 1048576), computed in double precision and written as a 32-bit float with one
// decimal.
#pragma once

#include <cstdint>
#include <string>

namespace Tamsel {

class GeneralUtils {
public:
    GeneralUtils() = delete;

    // "512.0KB" while the total is below 1 MB, else "1.9MB".
    static std::string GetDownloadSizeStr(int64_t totalBytesSize);
    // "300.0KB/800.0KB" while the total is below 1 MB, else "0.3MB/2.0MB": the total alone
    // chooses the unit of both numbers.
    static std::string GetDownloadProcessStr(int64_t downloadBytesSize, int64_t totalBytesSize);
};

}  // namespace Tamsel
