// Test as a headless host runs it: the packaged file is read from the packaged data folder
// on disk, as a file:// address, instead of from inside an Android package.
#pragma once

#include <string>

#include "room/media/Test.h"

namespace Tamsel {

class HeadlessTest : public Test {
public:
    // The folder that holds the packaged data; the host sets it.
    static inline std::string packagedDataFolder = ".";

    // "file://" + the absolute path of `path` in the packaged data folder.
    std::string GetFileStreamingAssetsPath(const std::string& path) override;
};

}  // namespace Tamsel
