// The generated descriptors and enumerations of every domain against the tables transcribed in
// tests/protocol/records/: names letter for letter, tags, type words, starting values, members
// and values in declaration order, and the domain folder of each.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "protocol/Registry.h"
#include "tests/records/record_tables.h"

namespace {

// The tables drive the comparison: each name is looked up in the registry, then the fields are
// compared index by index, so two fields in swapped order fail even when both sides hold the same
// set.
TEST(RecordTables, EveryDescriptorMatchesItsTable) {
    const schema::Schema generated = recordtables::FromRegistry();
    const schema::Schema tables = schema::LoadAll();
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        const auto* info = tamsel::protocol::FindRecord(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->domain, table.domain);
        const schema::Record& record = generated.at(name);
        ASSERT_EQ(record.fields.size(), table.fields.size());
        for (size_t i = 0; i < table.fields.size(); ++i) {
            const schema::Field& f = record.fields[i];
            const schema::Field& t = table.fields[i];
            EXPECT_EQ(f.tag, t.tag) << t.name;
            EXPECT_EQ(f.name, t.name);
            EXPECT_EQ(f.typeWord, t.typeWord) << t.name;
            // Starting values are compared as parsed JSON, so spacing or the order of keys in the
            // text makes no difference while a different value does.
            EXPECT_EQ(nlohmann::json::parse(f.start), nlohmann::json::parse(t.start)) << t.name;
        }
    }
    // The loop above finds tables without a descriptor; this one finds descriptors without a
    // table. The fixed count also catches a record that has gone from both sides at once.
    for (const auto* info : tamsel::protocol::AllRecords()) EXPECT_TRUE(tables.count(info->name)) << info->name << " has no table";
    EXPECT_EQ(tables.size(), 460u);
}

TEST(EnumTables, EveryEnumerationHasEveryMemberInOrder) {
    const auto tables = schema::LoadEnums();
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        const auto* info = tamsel::protocol::FindEnum(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->domain, table.domain);
        // The counts must agree before the loop, which indexes the registry's members by positions
        // taken from the table and would otherwise run past a shorter list.
        ASSERT_EQ(info->memberCount, table.members.size());
        for (size_t i = 0; i < table.members.size(); ++i) {
            EXPECT_EQ(info->members[i].name, table.members[i].first);
            EXPECT_EQ(info->members[i].value, table.members[i].second) << table.members[i].first;
        }
    }
    for (const auto* info : tamsel::protocol::AllEnums()) EXPECT_TRUE(tables.count(info->name)) << info->name << " has no table";
    EXPECT_EQ(tables.size(), 110u);
}

}  // namespace
