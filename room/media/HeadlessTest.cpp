/*
 * Builds a file address from an absolute, normalised path, resolving a relative folder against the
 * working directory.
 */
#include "room/media/HeadlessTest.h"

#include <filesystem>

namespace Tamsel {

std::string HeadlessTest::GetFileStreamingAssetsPath(const std::string& path) {
    return "file://" + (std::filesystem::absolute(packagedDataFolder) / path).lexically_normal().string();
}

}  // namespace Tamsel
