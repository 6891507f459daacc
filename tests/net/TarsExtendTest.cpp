// The scripts' record helpers: the display text, and DeepClone's rules (nested records copied
// into new or kept records, lists and maps shared, none copied as none, its failures), then
// every record of the protocol cloned from its filled sample (the JSON seeds of the fuzz
// corpus) reads back to the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/cipher/ArgumentException.h"
#include "net/HttpTars.h"
#include "net/TarsExtend.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/Registry.h"
#include "protocol/accounts/Login.h"
#include "protocol/shared/User.h"

namespace Tamsel {
namespace {

using tamsel::tars::EncodeBare;
using tamsel::tars::ToJson;

std::shared_ptr<tamsel::UserBase> SampleUser() {
    auto user = std::make_shared<tamsel::UserBase>();
    user->uid(42);
    user->nickName("Mira");
    auto state = std::make_shared<tamsel::PellixState>();
    state->id(3);
    state->name("Stare");
    user->pellixState(state);
    auto status = std::make_shared<tamsel::URoomStatus>();
    status->roomId(3001);
    status->mute(true);
    user->roomStatus(status);
    auto relation = std::make_shared<tamsel::VirtualRelation>();
    relation->priName("pal");
    auto pal = std::make_shared<tamsel::TinyUser>();
    pal->uid(7);
    relation->friend_(pal);
    user->relation(relation);
    auto tag = std::make_shared<tamsel::Tag>();
    user->userTags(std::make_shared<std::vector<std::shared_ptr<tamsel::Tag>>>(1, tag));
    return user;
}

TEST(TarsExtendTest, DisplayToStringGivesTheLevelOneDisplayAndKeepsNoText) {
    const auto user = SampleUser();
    const std::string first = TarsExtend::DisplayToString(*user);
    EXPECT_EQ(first, tamsel::tars::DisplayText(*user, 1));
    EXPECT_TRUE(TarsExtend::sb.empty());

    tamsel::URoomStatus status;
    status.roomId(9);
    const std::string second = TarsExtend::DisplayToString(status);
    EXPECT_EQ(second, tamsel::tars::DisplayText(status, 1));
    EXPECT_EQ(second.find("Mira"), std::string::npos);
    EXPECT_EQ(first, tamsel::tars::DisplayText(*user, 1));
}

TEST(TarsExtendTest, CloneIntoAFreshRecordMakesNewNestedRecordsAndSharesLists) {
    const auto src = SampleUser();
    auto dst = std::make_shared<tamsel::UserBase>();
    TarsExtend::DeepClone(dst, src);

    EXPECT_EQ(ToJson(*dst), ToJson(*src));
    ASSERT_TRUE(dst->pellixState() && dst->roomStatus() && dst->relation() && dst->relation()->friend_());
    EXPECT_NE(dst->pellixState(), src->pellixState());
    EXPECT_NE(dst->roomStatus(), src->roomStatus());
    EXPECT_NE(dst->relation(), src->relation());
    EXPECT_NE(dst->relation()->friend_(), src->relation()->friend_());  // two levels down: new as well
    EXPECT_EQ(ToJson(*dst->relation()), ToJson(*src->relation()));
    EXPECT_EQ(dst->userTags(), src->userTags());  // the same list, with the same records in it
    EXPECT_EQ(dst->member(), nullptr);

    // Changing the source's nested record leaves the copy; changing its list shows in both.
    src->roomStatus()->roomId(1);
    src->userTags()->push_back(nullptr);
    EXPECT_EQ(dst->roomStatus()->roomId(), 3001);
    EXPECT_EQ(dst->userTags()->size(), 2u);
}

TEST(TarsExtendTest, CloneKeepsTheDestinationsNestedRecordsAndClearsThoseTheSourceLacks) {
    const auto src = SampleUser();
    src->relation(nullptr);
    auto dst = std::make_shared<tamsel::UserBase>();
    auto keptStatus = std::make_shared<tamsel::URoomStatus>();
    keptStatus->roomId(5);
    dst->roomStatus(keptStatus);
    dst->relation(std::make_shared<tamsel::VirtualRelation>());
    dst->member(std::make_shared<tamsel::MemberInfo>());

    TarsExtend::DeepClone(dst, src);
    EXPECT_EQ(dst->roomStatus(), keptStatus);  // the same object, now with the source's content
    EXPECT_EQ(keptStatus->roomId(), 3001);
    EXPECT_TRUE(keptStatus->mute());
    EXPECT_EQ(dst->relation(), nullptr);
    EXPECT_EQ(dst->member(), nullptr);
    EXPECT_EQ(EncodeBare(*dst), EncodeBare(*src));
}

TEST(TarsExtendTest, MapsAreSharedWithTheRecordsInThem) {
    auto src = std::make_shared<tamsel::QueryUserBySnsOpenIdRsp>();
    auto users = std::make_shared<std::map<std::string, std::shared_ptr<tamsel::UserBase>>>();
    (*users)["a"] = SampleUser();
    src->baseMap(users);
    auto dst = std::make_shared<tamsel::QueryUserBySnsOpenIdRsp>();
    TarsExtend::DeepClone(dst, src);
    EXPECT_EQ(dst->baseMap(), users);
    EXPECT_EQ(dst->baseMap()->at("a"), users->at("a"));
}

TEST(TarsExtendTest, NoDestinationDoesNothingAndABadSourceFailsBeforeAnyField) {
    const auto src = SampleUser();
    EXPECT_NO_THROW(TarsExtend::DeepClone(nullptr, src));
    EXPECT_NO_THROW(TarsExtend::DeepClone(nullptr, nullptr));

    auto dst = std::make_shared<tamsel::UserBase>();
    dst->uid(9);
    const auto before = EncodeBare(*dst);
    EXPECT_THROW(TarsExtend::DeepClone(dst, nullptr), Common::ArgumentException);
    EXPECT_THROW(TarsExtend::DeepClone(dst, std::make_shared<tamsel::URoomStatus>()), Common::ArgumentException);
    EXPECT_EQ(EncodeBare(*dst), before);

    try {
        TarsExtend::DeepClone(dst, std::make_shared<tamsel::URoomStatus>());
        ADD_FAILURE() << "a source of another class was copied";
    } catch (const Common::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "TarsExtend.DeepClone: Src is a tamsel::URoomStatus, Dst a tamsel::UserBase");
    }
    // A record class that is not a protocol record has no fields to copy by.
    EXPECT_THROW(TarsExtend::DeepClone(std::make_shared<HttpTars>(), std::make_shared<HttpTars>()),
                 Common::ArgumentException);
}

// The JSON seeds of the record fuzz target: two selector bytes, then a record's JSON with every
// field set and nested records three levels deep ("gen-NAME").
std::vector<std::pair<std::string, std::string>> FilledSamples() {
    std::vector<std::pair<std::string, std::string>> samples;
    const std::filesystem::path folder = std::filesystem::path(TAMSEL_SOURCE_DIR) / "tests/fuzz/corpus/json_record";
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        if (!name.starts_with("gen-")) continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        samples.emplace_back(name.substr(4), bytes.substr(2));
    }
    return samples;
}

TEST(TarsExtendTest, EveryRecordClonesToTheSameBytesIntoAFreshOrAFilledRecord) {
    size_t cloned = 0;
    for (const auto& [name, json] : FilledSamples()) {
        SCOPED_TRACE(name);
        auto src = tamsel::protocol::CreateRecord(name);
        if (!src) continue;  // a seed of a record of the network layer's own
        ++cloned;
        tamsel::tars::FromJson(json, *src);
        const auto bytes = EncodeBare(*src);

        auto fresh = tamsel::protocol::CreateRecord(name);
        TarsExtend::DeepClone(fresh, src);
        EXPECT_EQ(EncodeBare(*fresh), bytes);

        // Into a filled record, then an empty source back over it: nested records become none.
        auto filled = tamsel::protocol::CreateRecord(name);
        tamsel::tars::FromJson(json, *filled);
        TarsExtend::DeepClone(filled, src);
        EXPECT_EQ(EncodeBare(*filled), bytes);
        const auto empty = tamsel::protocol::CreateRecord(name);
        TarsExtend::DeepClone(filled, empty);
        EXPECT_EQ(EncodeBare(*filled), EncodeBare(*empty));
    }
    EXPECT_EQ(cloned, tamsel::protocol::AllRecords().size());
}

}  // namespace
}  // namespace Tamsel
