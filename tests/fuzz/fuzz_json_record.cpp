// Fuzz target for reading the JSON form into every record: the first two input bytes pick the
// record (see RecordSelector.h; the wrapped bit is not used), the rest is JSON text. A record
// that reads must write JSON that reads back to the same JSON text, and its bare encoding must
// encode the same after a decode. Seeds: written by make_record_seeds (see record.cmake).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RecordSelector.h"

namespace {
// The record's name leads the line.
void Broken(const tamsel::tars::RecordInfo& info, const char* what, const char* detail = "") {
    tamsel::fuzz::Broken("json_record", (std::string(info.name) + ": " + what).c_str(), detail);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto selection = tamsel::fuzz::SelectRecord(data, size);
    if (!selection) return 0;
    const auto& info = *selection->info;
    const std::string_view text(reinterpret_cast<const char*>(selection->rest.data()), selection->rest.size());
    auto record = info.create();
    try {
        tamsel::tars::FromJson(text, *record);
    } catch (const tamsel::tars::JsonError&) {
        return 0;  // refused input is fine; only crashes, hangs and leaks are not
    }
    const std::string json = tamsel::tars::ToJson(*record);
    auto again = info.create();
    try {
        tamsel::tars::FromJson(json, *again);
    } catch (const tamsel::tars::JsonError& e) {
        Broken(info, "own JSON form does not read", e.what());
    }
    if (tamsel::tars::ToJson(*again) != json) Broken(info, "JSON form differs after a JSON round trip");
    (void)tamsel::tars::DisplayText(*again);

    const std::vector<uint8_t> first = tamsel::tars::EncodeBare(*again);
    auto decoded = info.create();
    try {
        tamsel::tars::DecodeBare(first, *decoded);
    } catch (const tamsel::tars::DecodeError&) {
        // The binary decoder's limits (nesting, memory) may be stricter than the JSON reader's;
        // the record target checks binary round trips of what decodes.
        return 0;
    }
    if (tamsel::tars::EncodeBare(*decoded) != first) Broken(info, "encoding differs after a decode");
    return 0;
}
