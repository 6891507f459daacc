// Enumerations (named int32 constants with a value-to-name lookup) and the
// registry that spans every domain.
#include <gtest/gtest.h>

#include <string>

#include "protocol/Registry.h"
#include "protocol/shared/Codes.h"
#include "protocol/shared/Identity.h"
#include "protocol/shared/User.h"
#include "testing/Sample.h"
#include "tests/protocol/schema.h"

namespace {

// Pins the enumeration constants, their value-to-name tables and the name-keyed registry. The
// first tests take literal values and names straight from the shared enumerations, so a renumbered
// or renamed member fails here. The registry tests look descriptors up by name and expect the same
// objects that the types return from Info(). EnumTables then walks enums.txt and AllEnums()
// against each other, and the last test reads type words and starting values from a sample record.
TEST(Enums, SharedValues) {
    EXPECT_EQ(tamsel::ETokenType::WEB, 1);
    EXPECT_EQ(tamsel::EIdType::KVomarId, 3);
    EXPECT_EQ(tamsel::ESortType::HOTEST, 11);
    EXPECT_EQ(tamsel::ESortType::EAREST, 2);
    EXPECT_EQ(tamsel::EGender::UNKNOWN, -1);
    EXPECT_EQ(tamsel::EAccountState::FORBIDDEN4EVER, 2);
    EXPECT_EQ(tamsel::EForbiddenType::FORBIDDEN_IM, 5);
    EXPECT_EQ(tamsel::RspCode::kDRC_ROOM_NOT_ALIVE, 6009);
    EXPECT_EQ(tamsel::RspCode::KDRC_DUPLICATE_KEY_ERR, 7);
    EXPECT_EQ(tamsel::RspCode::kDRC_ACTIVITY_THEMOSTBEAUTY_NOT_ACTIVE, 591001);
    EXPECT_EQ(tamsel::ETErrCode::ERR_UNKNOWN, 99);
    EXPECT_EQ(tamsel::ETErrCode::ERR_NOT_FRIDEND, tamsel::RspCode::kDRC_NOT_FRIEND);
    EXPECT_EQ(tamsel::ETErrCode::kDRC_ROOM_LINK_EXPIRED, tamsel::RspCode::kDRC_ROOM_LINK_EXPIRED);
}

TEST(Enums, NamesAreTextKeys) {
    EXPECT_STREQ(tamsel::RspCode::Name(6009), "kDRC_ROOM_NOT_ALIVE");
    EXPECT_STREQ(tamsel::RspCode::Name(6007), "kDRC_BAN_IN_ROOM");
    EXPECT_STREQ(tamsel::RspCode::Name(7), "KDRC_DUPLICATE_KEY_ERR");
    EXPECT_EQ(tamsel::RspCode::Name(6004), nullptr);  // there is no 6004
    // NameOrNumber covers the gap that Name leaves: an unnamed value comes back as its decimal
    // text instead of null. Zero gets no special treatment, so 0 gives kDRC_OK and not "0".
    EXPECT_EQ(tamsel::RspCode::Info().NameOrNumber(6004), "6004");
    EXPECT_EQ(tamsel::RspCode::Info().NameOrNumber(0), "kDRC_OK");
    EXPECT_STREQ(tamsel::ETErrCode::Name(10), "REPEAT_LOGIN");
    EXPECT_STREQ(tamsel::ETErrCode::Name(0), "ERR_NO");
    EXPECT_STREQ(tamsel::EGender::Name(-1), "UNKNOWN");
    // Two enumerations may share member names (NORMAL), each scoped by its own name.
    EXPECT_STREQ(tamsel::EAccountType::Name(0), "NORMAL");
    EXPECT_STREQ(tamsel::EAccountState::Name(0), "NORMAL");
    // A repeated value names its first member.
    EXPECT_STREQ(tamsel::SampleEnum::Name(1), "ALPHA");
    // The two ends of this pair are -2147483648 and -2147483647, so the lowest int32 must survive
    // as a constant without wrapping.
    EXPECT_EQ(tamsel::SampleEnum::LOWEST, INT32_MIN);
    EXPECT_EQ(tamsel::SampleEnum::NEXT, INT32_MIN + 1);
}

TEST(Enums, MemberCountsAndOrder) {
    const auto& rsp = tamsel::RspCode::Info();
    // ASSERT, not EXPECT: with fewer than 70 members the read of members[69] below would run past
    // the table.
    ASSERT_EQ(rsp.memberCount, 70u);
    EXPECT_STREQ(rsp.members[0].name, "kDRC_OK");
    EXPECT_STREQ(rsp.members[69].name, "kDRC_ACTIVITY_THEMOSTBEAUTY_NOT_ACTIVE");
    const auto& err = tamsel::ETErrCode::Info();
    ASSERT_EQ(err.memberCount, 20u);
    EXPECT_STREQ(err.members[17].name, "ERR_UNKNOWN");  // 99 stands between 7004 and 6021
    EXPECT_EQ(err.members[18].value, 6021);
    EXPECT_STREQ(rsp.domain, "shared");
}

TEST(Registry, FindsEveryRecordAndEnumByName) {
    const auto records = tamsel::protocol::AllRecords();
    // The shared records (other domains add theirs).
    for (const char* name : {"UserId", "PlenthId", "Header", "CommonReq", "PageReq", "UserBase", "PellixState", "URoomStatus",
                             "VirtualRelation", "TinyUser", "Tag", "MemberInfo", "UserInfo", "UserInfoList", "UserBaseList"}) {
        // A failed lookup ends the test here, before the next line dereferences the result.
        ASSERT_NE(tamsel::protocol::FindRecord(name), nullptr) << name;
        EXPECT_STREQ(tamsel::protocol::FindRecord(name)->domain, "shared");
    }
    // Strictly ascending by bytes, which also rules out two records with the same name. The left
    // side is made a std::string because < on two char pointers would compare addresses.
    for (size_t i = 1; i < records.size(); ++i) EXPECT_LT(std::string(records[i - 1]->name), records[i]->name);
    for (const auto* info : records) {
        EXPECT_EQ(tamsel::protocol::FindRecord(info->name), info);
        auto r = tamsel::protocol::CreateRecord(info->name);
        ASSERT_NE(r, nullptr);
        // A created record reports the very descriptor the registry lists, compared by address,
        // not an equal copy.
        EXPECT_EQ(r->Info(), info);
    }
    EXPECT_EQ(tamsel::protocol::FindRecord("NoSuchRecord"), nullptr);
    EXPECT_EQ(tamsel::protocol::CreateRecord(""), nullptr);
    EXPECT_EQ(tamsel::protocol::FindRecord("UserBase")->fieldCount, 25u);
    EXPECT_STREQ(tamsel::protocol::FindRecord("UserBase")->fields[18].type, "list of Tag");

    EXPECT_EQ(tamsel::protocol::FindEnum("RspCode"), &tamsel::RspCode::Info());
    EXPECT_EQ(tamsel::protocol::FindEnum("Nope"), nullptr);
    size_t shared = 0;
    // Each comparison adds 0 or 1 to the count.
    for (const auto* e : tamsel::protocol::AllEnums()) shared += std::string(e->domain) == "shared";
    EXPECT_EQ(shared, 16u);  // 3 of the identity records, 11 of the user records, 2 of the codes
}

// Every enumeration of every domain against enums.txt: names letter for letter, values, order
// of declaration and domain folder; every enumeration has a table and every table one.
TEST(EnumTables, EveryEnumerationHasEveryMemberInOrder) {
    const auto tables = schema::LoadEnums();
    for (const auto& [name, table] : tables) {
        SCOPED_TRACE(name);
        const auto* info = tamsel::protocol::FindEnum(name);
        // Stops the whole test, not just this enumeration, since info is dereferenced from here
        // on.
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->domain, table.domain);
        ASSERT_EQ(info->memberCount, table.members.size());
        for (size_t i = 0; i < table.members.size(); ++i) {
            EXPECT_EQ(info->members[i].name, table.members[i].first);
            EXPECT_EQ(info->members[i].value, table.members[i].second) << table.members[i].first;
        }
    }
    // The loop above starts from the tables and cannot see an enumeration that has none; this pass
    // goes the other way. The fixed count after it catches one that is gone from both sides.
    for (const auto* info : tamsel::protocol::AllEnums()) EXPECT_TRUE(tables.count(info->name)) << info->name << " has no table";
    EXPECT_EQ(tables.size(), 110u);
}

TEST(Registry, MapTypeWords) {
    // The record is a temporary that is gone after this line, so the descriptor has to outlive it.
    const auto* all = tamsel::SampleAll().Info();
    EXPECT_STREQ(all->fields[12].type, "map int64 to SampleInner");
    EXPECT_STREQ(all->fields[14].type, "map int64 to (map int32 to SampleInner)");
    EXPECT_STREQ(all->fields[16].start, "-1");
    // Compared as text, so "0" would fail here, although 0 and 0.0 are equal once parsed as JSON.
    EXPECT_STREQ(all->fields[3].start, "0.0");
}

}  // namespace
