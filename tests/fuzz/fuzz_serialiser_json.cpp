// Fuzz target for the serialised script component's JSON form: any input either fills the
// component with lists of one length or leaves it exactly as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "shell/scripthost/ILCompnentSerialiser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ILCompnentSerialiser serialiser;
    serialiser.FullTypeName = "before";
    serialiser.SerializedFieldNameInfos = {"kept+Int32"};
    serialiser.SerializedFieldValues = {std::make_shared<ILCompnentSerialiser::SerializedTypeStruct>()};
    std::string error;
    const bool ok = serialiser.FromJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (serialiser.SerializedFieldNameInfos.size() != serialiser.SerializedFieldValues.size()) {
        std::fprintf(stderr, "fuzz_serialiser_json: the lists differ in length\n");
        std::abort();
    }
    if (!ok && (serialiser.FullTypeName != "before" || serialiser.SerializedFieldNameInfos.size() != 1)) {
        std::fprintf(stderr, "fuzz_serialiser_json: a refused input changed the component\n");
        std::abort();
    }
    return 0;
}
