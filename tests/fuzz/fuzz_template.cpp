// Fuzz target for object templates and scenes as content: the first byte picks which (even:
// an object template, odd: a scene), the rest is JSON text. Only the parse is fuzzed: a
// template that parses is within its depth and object limits. Seeds: hand-made templates.
#include <cstdint>
#include <string>

#include "platform/catalog/ObjectTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Tamsel::Catalog;
    if (size < 1) return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        ObjectTemplate parsed;
        (void)ObjectTemplate::Parse(text, parsed, error);
    } else {
        SceneTemplate parsed;
        (void)SceneTemplate::Parse(text, parsed, error);
    }
    return 0;
}
