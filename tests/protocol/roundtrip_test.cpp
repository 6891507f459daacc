// Per record of every domain: the generated descriptor table (tags, names letter for letter,
// type words, starting values, domain folder), starting values and encoding checked against
// our reference tables kept by hand in records/<domain>.txt, with every field set away
// from its starting value (catches generator slips in tags, types and starting values).
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "platform/tars/Descriptor.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"
#include "tests/protocol/schema.h"
#include "tests/protocol/test_util.h"

namespace {

const schema::Schema& Tables() {
    static const schema::Schema all = schema::LoadAll();
    return all;
}

TEST(RecordTables, EveryRecordHasATableAndEveryTableARecord) {
    std::set<std::string> generated, tables;
    for (const auto* info : tamsel::protocol::AllRecords()) generated.insert(info->name);
    for (const auto& [name, record] : Tables()) tables.insert(name);
    EXPECT_EQ(generated, tables);
    EXPECT_EQ(tables.size(), 460u);  // a record dropped from both the IDL and its table shows here
}

class PerRecord : public ::testing::TestWithParam<std::string> {};

TEST_P(PerRecord, DescriptorMatchesTheTable) {
    const schema::Record& table = Tables().at(GetParam());
    const auto* info = tamsel::protocol::FindRecord(GetParam());
    ASSERT_NE(info, nullptr);
    // A difference names the table file, the record and the field to look at.
    const std::string where = "tests/protocol/records/" + table.domain + ".txt, record " + GetParam();
    SCOPED_TRACE(where);
    EXPECT_EQ(info->domain, table.domain);
    ASSERT_EQ(info->fieldCount, table.fields.size());
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const auto& f = info->fields[i];
        const auto& t = table.fields[i];
        SCOPED_TRACE(where + ", field " + t.name + " (tag " + std::to_string(t.tag) + ")");
        EXPECT_EQ(static_cast<int>(f.tag), t.tag);
        EXPECT_EQ(f.name, t.name);
        EXPECT_EQ(f.type, t.typeWord);
        EXPECT_EQ(nlohmann::json::parse(f.start), nlohmann::json::parse(t.start));
    }
    EXPECT_STREQ(testutil::New(GetParam())->Info()->name, GetParam().c_str());
}

// Whether `got` holds everything `want` names: objects key by key (a field `want` leaves out,
// as MakeValue does below its depth limit, may hold anything), lists and scalars exactly.
bool Holds(const nlohmann::json& got, const nlohmann::json& want) {
    if (want.is_object()) {
        if (!got.is_object()) return false;
        for (auto it = want.begin(); it != want.end(); ++it) {
            if (!got.contains(it.key()) || !Holds(got.at(it.key()), it.value())) return false;
        }
        return true;
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (size_t i = 0; i < want.size(); ++i) {
            if (!Holds(got[i], want[i])) return false;
        }
        return true;
    }
    return got == want;
}

nlohmann::json Starts(const schema::Record& table) {
    nlohmann::json o = nlohmann::json::object();
    for (const auto& f : table.fields) o[f.name] = nlohmann::json::parse(f.start);
    return o;
}

TEST_P(PerRecord, StartsWithTheTablesStartingValues) {
    const schema::Record& table = Tables().at(GetParam());
    const auto fresh = testutil::New(GetParam());
    EXPECT_EQ(nlohmann::json::parse(tamsel::tars::ToJson(*fresh)), Starts(table));
    // Read from empty input, every field is absent and keeps (or reads as) its start.
    const auto empty = testutil::New(GetParam());
    tamsel::tars::DecodeBare({}, *empty);
    nlohmann::json expected = Starts(table);
    for (const auto& f : table.fields) {
        if (f.type->word == "map") expected[f.name] = nlohmann::json::object();  // an absent map reads as empty
    }
    EXPECT_EQ(nlohmann::json::parse(tamsel::tars::ToJson(*empty)), expected);
}

TEST_P(PerRecord, RoundTripWithEveryFieldAwayFromItsStart) {
    const schema::Schema& all = Tables();
    const schema::Record& table = all.at(GetParam());
    schema::Type self{GetParam(), nullptr, nullptr};
    const nlohmann::json value = schema::MakeValue(all, self, 1, "null", 0);
    for (const auto& f : table.fields) {
        SCOPED_TRACE(f.name);
        EXPECT_NE(value.at(f.name), nlohmann::json::parse(f.start));
    }

    const auto record = testutil::FromJson(GetParam(), value.dump());
    const nlohmann::json filled = nlohmann::json::parse(tamsel::tars::ToJson(*record));
    EXPECT_TRUE(Holds(filled, value)) << filled.dump();
    std::string expected;
    schema::EncodeRecord(expected, all, table, value);
    const auto bare = tamsel::tars::EncodeBare(*record);
    EXPECT_EQ(testutil::Hex(bare), schema::Hex(expected));
    EXPECT_EQ(testutil::Hex(tamsel::tars::EncodeWrapped(*record)), "0a" + schema::Hex(expected) + "0b");

    const auto back = testutil::New(GetParam());
    tamsel::tars::DecodeBare(bare, *back);
    EXPECT_EQ(nlohmann::json::parse(tamsel::tars::ToJson(*back)), filled);
    EXPECT_EQ(testutil::Hex(tamsel::tars::EncodeBare(*back)), testutil::Hex(bare));

    const auto wrapped = testutil::New(GetParam());
    tamsel::tars::DecodeWrapped(tamsel::tars::EncodeWrapped(*record), *wrapped);
    EXPECT_EQ(nlohmann::json::parse(tamsel::tars::ToJson(*wrapped)), filled);

    // The display form labels every field by its name.
    const std::string text = tamsel::tars::DisplayText(*record);
    for (const auto& f : table.fields) EXPECT_NE(text.find("\t" + f.name + ": "), std::string::npos) << f.name;
}

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& [name, record] : Tables()) names.push_back(name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Records, PerRecord, ::testing::ValuesIn(Names()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

}  // namespace
