// One round trip over every record of the registry, driven from its descriptors: each record
// is filled with every field away from its starting value, written bare and wrapped, compared
// with the bytes that an encoder written from the wire rules alone gives, and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/tars/TarsStruct.h"
#include "tests/protocol/test_util.h"
#include "tests/records/record_tables.h"

namespace {

using nlohmann::json;

json Starts(const schema::Record& record, bool asRead) {
    json o = json::object();
    for (const schema::Field& f : record.fields) {
        // An absent map reads as an empty map; every other absent field keeps its start.
        o[f.name] = asRead && f.type->word == "map" ? json::object() : json::parse(f.start);
    }
    return o;
}

json JsonOf(const tamsel::TarsStruct& record) { return json::parse(tamsel::tars::ToJson(record)); }

TEST(EveryRecord, StartsAndReadsEmptyInputAsItsStartingValues) {
    const schema::Schema all = recordtables::FromRegistry();
    for (const auto& [name, record] : all) {
        SCOPED_TRACE(name);
        EXPECT_EQ(JsonOf(*testutil::New(name)), Starts(record, false));
        const auto empty = testutil::New(name);
        tamsel::tars::DecodeBare({}, *empty);
        EXPECT_EQ(JsonOf(*empty), Starts(record, true));
    }
}

TEST(EveryRecord, RoundTripsWithEveryFieldAwayFromItsStart) {
    const schema::Schema all = recordtables::FromRegistry();
    for (const auto& [name, record] : all) {
        SCOPED_TRACE(name);
        const schema::Type self{name, nullptr, nullptr};
        const json value = schema::MakeValue(all, self, 1, "null", 0);
        for (const schema::Field& f : record.fields) EXPECT_NE(value.at(f.name), json::parse(f.start)) << f.name;

        const auto filled = testutil::FromJson(name, value.dump());
        std::string expected;
        schema::EncodeRecord(expected, all, record, value);
        const std::vector<uint8_t> bare = tamsel::tars::EncodeBare(*filled);
        ASSERT_EQ(testutil::Hex(bare), schema::Hex(expected));
        EXPECT_EQ(testutil::Hex(tamsel::tars::EncodeWrapped(*filled)), "0a" + schema::Hex(expected) + "0b");

        const auto back = testutil::New(name);
        tamsel::tars::DecodeBare(bare, *back);
        EXPECT_EQ(JsonOf(*back), JsonOf(*filled));
        EXPECT_EQ(tamsel::tars::EncodeBare(*back), bare);

        const auto wrapped = testutil::New(name);
        tamsel::tars::DecodeWrapped(tamsel::tars::EncodeWrapped(*filled), *wrapped);
        EXPECT_EQ(JsonOf(*wrapped), JsonOf(*filled));

        // The display form labels every field by its name.
        const std::string text = tamsel::tars::DisplayText(*filled);
        for (const schema::Field& f : record.fields) EXPECT_NE(text.find("\t" + f.name + ": "), std::string::npos) << f.name;
    }
}

}  // namespace
