// The records that the record fuzz targets pick from, and how an input picks one: its first
// two bytes, little-endian; bit 15 asks for the wrapped encoding (where a target has one),
// bits 0-14 are an index into the list modulo its length. The list is every protocol record
// in registry order, then the test-only records that carry the shapes the protocol's own lack
// (floats, doubles, maps, maps of maps, records that hold themselves). The seed generator
// (make_record_seeds.cpp) writes its selectors with the same list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/tars/Descriptor.h"
#include "protocol/Registry.h"
#include "testing/Sample.h"
#include "testing/other/Uses.h"

namespace tamsel::fuzz {

inline const std::vector<const tars::RecordInfo*>& FuzzRecords() {
    static const std::vector<const tars::RecordInfo*> all = [] {
        std::vector<const tars::RecordInfo*> v(protocol::AllRecords().begin(), protocol::AllRecords().end());
        for (const auto* info : {SampleAll().Info(), SampleInner().Info(), SampleKeywords().Info(),
                                 SampleEmpty().Info(), SampleUser().Info(), SampleTree().Info()}) {
            v.push_back(info);
        }
        return v;
    }();
    return all;
}

struct RecordSelection {
    const tars::RecordInfo* info;
    bool wrapped;
    std::span<const uint8_t> rest;  // the input after the selector
};

inline std::optional<RecordSelection> SelectRecord(const uint8_t* data, size_t size) {
    if (size < 2) return std::nullopt;
    const unsigned selector = data[0] | (unsigned{data[1]} << 8);
    const auto& records = FuzzRecords();
    return RecordSelection{
        records[(selector & 0x7fff) % records.size()], (selector & 0x8000) != 0, {data + 2, size - 2}};
}

inline std::array<uint8_t, 2> RecordSelector(size_t index, bool wrapped) {
    const unsigned selector = static_cast<unsigned>(index) | (wrapped ? 0x8000u : 0u);
    return {static_cast<uint8_t>(selector & 0xff), static_cast<uint8_t>(selector >> 8)};
}

}  // namespace tamsel::fuzz
