// Fuzz target for bundle archives. The input is read as a whole archive, and again with its
// closing digest made right (the input taken as everything before the digest), so the fuzzer
// gets past the digest to the entries. An archive that reads must write an archive that reads
// to the same entries. Seeds: bundles of the demo content without their digest.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/catalog/BundleArchive.h"
#include "platform/catalog/Sha256.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Catalog;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)BundleArchive::Read(input, error);
    const std::string sealed = std::string(input) + Sha256Raw(input);
    auto archive = BundleArchive::Read(sealed, error);
    if (!archive) return 0;
    auto again = BundleArchive::Read(BundleArchive::Write(archive->entries()), error);
    if (!again || again->entries() != archive->entries()) {
        tamsel::fuzz::Broken("bundle", "a written archive does not read back to its entries");
    }
    return 0;
}
