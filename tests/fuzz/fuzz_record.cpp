// Fuzz target: the first two input bytes pick a record type and the encoding (see
// RecordSelector.h); the rest is decoded. A record that decodes must encode to bytes that
// decode again and encode to the same bytes the second time round; its display and JSON
// forms are produced too, and the JSON form must read back to the same JSON text.
// Seeds: written by make_record_seeds (see record.cmake), one bare and one wrapped encoding of
// every record filled with sample values, plus hand-made inputs (names not starting "gen-").
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "platform/tars/Errors.h"
#include "platform/tars/TarsStruct.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/RecordSelector.h"

namespace {
// The record's name leads the line.
void Broken(const tamsel::tars::RecordInfo& info, const char* what, const char* detail = "") {
    tamsel::fuzz::Broken("record", (std::string(info.name) + ": " + what).c_str(), detail);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto selection = tamsel::fuzz::SelectRecord(data, size);
    if (!selection) return 0;
    const tamsel::tars::RecordInfo* info = selection->info;
    const bool wrapped = selection->wrapped;
    const std::span<const uint8_t> input = selection->rest;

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
        Broken(*info, "own encoding does not decode", e.what());
    }
    if (tamsel::tars::EncodeBare(*again) != first) Broken(*info, "encoding differs the second time round");

    (void)tamsel::tars::DisplayText(*again);
    const std::string json = tamsel::tars::ToJson(*again);
    auto fromJson = info->create();
    try {
        tamsel::tars::FromJson(json, *fromJson);
    } catch (const tamsel::tars::JsonError& e) {
        Broken(*info, "own JSON form does not read", e.what());
    }
    if (tamsel::tars::ToJson(*fromJson) != json) Broken(*info, "JSON form differs after a JSON round trip");
    return 0;
}
