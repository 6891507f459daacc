// The generated descriptors and enumerations of every domain but shared against the tables
// transcribed in tables/: names letter for letter, tags, type words, starting values, members
// and values in declaration order, and the domain folder of each.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/records/record_tables.h"

namespace {

TEST(RecordTables, EveryDescriptorMatchesItsTable) {
    const schema::Schema generated = recordtables::FromRegistry();
    std::set<std::string> transcribed;
    for (const std::string& domain : recordtables::Domains()) {
        for (const auto& [name, table] : recordtables::Transcribed(domain)) {
            SCOPED_TRACE(name);
            transcribed.insert(name);
            const auto* info = tamsel::protocol::FindRecord(name);
            ASSERT_NE(info, nullptr);
            EXPECT_EQ(info->domain, domain);
            const schema::Record& record = generated.at(name);
            ASSERT_EQ(record.fields.size(), table.fields.size());
            for (size_t i = 0; i < table.fields.size(); ++i) {
                const schema::Field& f = record.fields[i];
                const schema::Field& t = table.fields[i];
                EXPECT_EQ(f.tag, t.tag) << t.name;
                EXPECT_EQ(f.name, t.name);
                EXPECT_EQ(f.typeWord, t.typeWord) << t.name;
                EXPECT_EQ(nlohmann::json::parse(f.start), nlohmann::json::parse(t.start)) << t.name;
            }
        }
    }
    for (const auto* info : tamsel::protocol::AllRecords()) {
        if (std::string(info->domain) != "shared") {
            EXPECT_TRUE(transcribed.count(info->name)) << info->name << " has no table";
        }
    }
    EXPECT_EQ(transcribed.size(), 445u);
}

struct EnumTable {
    std::string domain;
    std::vector<std::pair<std::string, int32_t>> members;
};

std::map<std::string, EnumTable> TranscribedEnums() {
    std::ifstream in(std::string(recordtables::TablesDir()) + "/enums.txt");
    std::map<std::string, EnumTable> out;
    EnumTable* cur = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        std::string a, b, c;
        ss >> a >> b >> c;
        if (a == "enum") {
            cur = &out[b];
            cur->domain = c;
        } else {
            cur->members.emplace_back(a, std::stoi(b));
        }
    }
    return out;
}

TEST(EnumTables, EveryEnumerationHasEveryMemberInOrder) {
    const auto tables = TranscribedEnums();
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        const auto* info = tamsel::protocol::FindEnum(name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->domain, table.domain);
        ASSERT_EQ(info->memberCount, table.members.size());
        for (size_t i = 0; i < table.members.size(); ++i) {
            EXPECT_EQ(info->members[i].name, table.members[i].first);
            EXPECT_EQ(info->members[i].value, table.members[i].second) << table.members[i].first;
        }
    }
    for (const auto* info : tamsel::protocol::AllEnums()) {
        if (std::string(info->domain) != "shared") {
            EXPECT_TRUE(tables.count(info->name)) << info->name << " has no table";
        }
    }
    EXPECT_EQ(tables.size(), 94u);
}

}  // namespace
