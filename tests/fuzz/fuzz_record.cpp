// Fuzz target: the first input byte picks a record type (bit 7: wrapped encoding, the rest an
// index into the registry); the rest is decoded. A record that decodes must encode to bytes
// that decode again and encode to the same bytes the second time round; its display and JSON
// forms are produced too, and the JSON form must read back to the same JSON text.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"

namespace {
[[noreturn]] void Broken(const char* what) {
    std::fprintf(stderr, "fuzz_record: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto records = tamsel::protocol::AllRecords();
    const tamsel::tars::RecordInfo* info = records[(data[0] & 0x7F) % records.size()];
    const bool wrapped = (data[0] & 0x80) != 0;
    const std::span<const uint8_t> input(data + 1, size - 1);

    auto record = info->create();
    try {
        if (wrapped) {
            tamsel::tars::DecodeWrapped(input, *record);
        } else {
            tamsel::tars::DecodeBare(input, *record);
        }
    } catch (const tamsel::tars::DecodeError&) {
        return 0;  // refused input is fine; only crashes, hangs and leaks are not
    }

    const std::vector<uint8_t> first = tamsel::tars::EncodeBare(*record);
    auto again = info->create();
    try {
        tamsel::tars::DecodeBare(first, *again);
    } catch (const tamsel::tars::DecodeError& e) {
        std::fprintf(stderr, "fuzz_record: %s: own encoding does not decode: %s\n", info->name, e.what());
        std::abort();
    }
    if (tamsel::tars::EncodeBare(*again) != first) Broken("encoding differs the second time round");

    (void)tamsel::tars::DisplayText(*again);
    const std::string json = tamsel::tars::ToJson(*again);
    auto fromJson = info->create();
    try {
        tamsel::tars::FromJson(json, *fromJson);
    } catch (const tamsel::tars::JsonError& e) {
        std::fprintf(stderr, "fuzz_record: %s: own JSON form does not read: %s\n", info->name, e.what());
        std::abort();
    }
    if (tamsel::tars::ToJson(*fromJson) != json) Broken("JSON form differs after a JSON round trip");
    return 0;
}
