// Fuzz target for shader variant collections as content (.shadervariants JSON): a collection
// that parses stays within its variant limit. Seeds: the demo's collection and a hand-made one.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/catalog/ShaderVariantCollection.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tamsel::Catalog::ShaderVariantCollection;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto collection = ShaderVariantCollection::FromBytes("fuzz", text, error);
    if (collection && static_cast<size_t>(collection->variantCount()) > ShaderVariantCollection::kMaxVariants) {
        std::abort();
    }
    return 0;
}
