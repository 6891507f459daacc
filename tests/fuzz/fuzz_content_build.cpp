// Fuzz target for what the content builder reads from a source folder: the first byte picks
// the input (0: a bundle folder's bundle.json; 1: a file or folder name as the builder checks
// it; otherwise an asset file whose name ends in one of the extensions below, checked as its
// content type needs), the rest is its bytes. Seeds: hand-made settings, names and assets.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/catalog/ContentBuilder.h"
#include "platform/catalog/ContentPath.h"
#include "platform/catalog/ContentTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Catalog;
    static const std::array<const char*, 8> kNames = {"Assets/a.txt",      "Assets/a.json",  "Assets/a.png",
                                                      "Assets/a.template", "Assets/a.scene", "Assets/a.bytes",
                                                      "Assets/a.csv",      "Assets/a.mesh"};
    if (size < 1) return 0;
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error, type;
    if (data[0] == 0) {
        std::vector<std::string> dependencies;
        std::map<std::string, std::vector<std::string>> labels;
        (void)ParseBundleSettings(bytes, dependencies, labels, error);
    } else if (data[0] == 1) {
        (void)IsContainedRelativePath(bytes);
        (void)ContentTypeOfFile(bytes);
    } else {
        (void)CheckContentFile(kNames[data[0] % kNames.size()], bytes, type, error);
    }
    return 0;
}
