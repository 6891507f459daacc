// Allocation behaviour: an encode into a reused stream allocates nothing; a decode allocates one
// buffer per string longer than the string's own small buffer and one per non-empty list, and
// nothing for nested records or list elements, which are made in shared blocks (taken from the
// thread's block cache once an earlier decode has freed some).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include <nlohmann/json.hpp>

#include "platform/tars/Errors.h"
#include "platform/tars/Hex.h"
#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/accounts/Login.h"
#include "protocol/shared/Identity.h"
#include "protocol/shared/User.h"
#include "protocol/tasks/UserTasks.h"

namespace {
std::atomic<long> g_allocations{0};
}

// The replacements pair malloc with free; GCC's optimiser, once it has inlined them, takes
// the sized delete's free for one that meets a pointer from operator new (-Wmismatched-new-delete
// at -O1 and above), which it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

long Count(const std::function<void()>& f) {
    const long before = g_allocations.load();
    f();
    return g_allocations.load() - before;
}

std::shared_ptr<tamsel::UserBase> User() {
    auto u = std::make_shared<tamsel::UserBase>();
    u->uid(123456789012LL);
    u->nickName("nick");
    u->countryCode("ID");
    auto state = std::make_shared<tamsel::PellixState>();
    state->id(3);
    state->name("happy");
    u->pellixState(state);
    auto room = std::make_shared<tamsel::URoomStatus>();
    room->roomId(77);
    room->roomName("room");
    u->roomStatus(room);
    return u;
}

// A user with texts of both kinds (within the small buffer, beyond it), nested records two
// levels deep and lists of records and of strings.
std::shared_ptr<tamsel::UserBase> FullUser(int i) {
    auto u = User();
    u->avatarUrl("https://cdn.example.invalid/avatars/" + std::to_string(i) + ".png");
    auto relation = std::make_shared<tamsel::VirtualRelation>();
    auto friendUser = std::make_shared<tamsel::TinyUser>();
    friendUser->nickName("a friend with a long name");
    relation->friend_(friendUser);
    u->relation(relation);
    auto tags = std::make_shared<std::vector<std::shared_ptr<tamsel::Tag>>>();
    for (int k = 0; k < 3; ++k) {
        auto tag = std::make_shared<tamsel::Tag>();
        tag->tagName(k == 0 ? "short" : "a tag name beyond sixteen bytes");
        tag->countryCodes(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"ID", "VN"}));
        tags->push_back(tag);
    }
    u->userTags(tags);
    u->member(std::make_shared<tamsel::MemberInfo>());
    return u;
}

// What a decode of this JSON form may allocate: a buffer per text longer than 15 bytes and
// per non-empty list.
long OwnBuffers(const nlohmann::json& value) {
    long n = 0;
    if (value.is_string() && value.get<std::string>().size() > 15) n = 1;
    if (value.is_array() && !value.empty()) n = 1;
    if (value.is_structured()) {
        for (const auto& item : value) n += OwnBuffers(item);
    }
    return n;
}

long Buffers(const tamsel::TarsStruct& record) {
    return OwnBuffers(nlohmann::json::parse(tamsel::tars::ToJson(record)));
}

TEST(Allocation, EncodeIntoAReusedStreamAllocatesNothing) {
    const auto u = FullUser(1);
    tamsel::tars::OutputStream os;
    os.WriteStruct(*u, 0);  // the buffer grows once
    EXPECT_EQ(Count([&] {
                  for (int i = 0; i < 100; ++i) {
                      os.Clear();
                      os.WriteStruct(*u, 0);
                  }
              }),
              0);
}

TEST(Allocation, DecodeAllocatesOnlyWhatTheRecordOwns) {
    tamsel::UserId id;
    id.guid("g");
    id.token("short token");
    const auto idBytes = tamsel::tars::EncodeBare(id);
    tamsel::UserId idBack;
    // Short strings live inside the record: no allocation at all.
    EXPECT_EQ(Count([&] { tamsel::tars::DecodeBare(idBytes, idBack); }), 0);

    const auto bytes = tamsel::tars::EncodeWrapped(*User());
    {
        tamsel::UserBase warm;
        tamsel::tars::DecodeWrapped(bytes, warm);
    }  // leaves a freed block in the cache
    tamsel::UserBase back;
    // The two nested records share a block from the cache; the short strings stay inside
    // their records; nothing else.
    EXPECT_EQ(Count([&] { tamsel::tars::DecodeWrapped(bytes, back); }), 0);
    EXPECT_EQ(back.pellixState()->id(), 3);
    EXPECT_EQ(back.roomStatus()->roomName(), "room");
}

TEST(Allocation, OneBufferPerLongStringAndPerListNoneForRecords) {
    const auto user = FullUser(7);
    const auto bytes = tamsel::tars::EncodeBare(*user);
    {
        tamsel::UserBase warm;
        tamsel::tars::DecodeBare(bytes, warm);
    }
    const long expected = Buffers(*user);
    EXPECT_EQ(expected, 1 + 1 + 2 + 1 + 3);  // avatarUrl, friend's name, 2 tag names, userTags, 3 countryCodes
    tamsel::UserBase back;
    EXPECT_EQ(Count([&] { tamsel::tars::DecodeBare(bytes, back); }), expected);
    EXPECT_EQ(tamsel::tars::EncodeBare(back), bytes);

    // A hundred of them: the list's own buffer and what each user owns, nothing per record.
    tamsel::UserBaseList list;
    auto bases = std::make_shared<std::vector<std::shared_ptr<tamsel::UserBase>>>();
    for (int i = 0; i < 100; ++i) bases->push_back(FullUser(i));
    list.bases(bases);
    const auto listBytes = tamsel::tars::EncodeBare(list);
    {
        tamsel::UserBaseList warm;
        tamsel::tars::DecodeBare(listBytes, warm);
    }
    tamsel::UserBaseList listBack;
    const long allocations = Count([&] { tamsel::tars::DecodeBare(listBytes, listBack); });
    // Blocks beyond what the cache keeps come from the heap, a handful per decode at most,
    // never one per record.
    EXPECT_GE(allocations, Buffers(list));
    EXPECT_LE(allocations, Buffers(list) + 8);
    EXPECT_EQ(tamsel::tars::EncodeBare(listBack), listBytes);
}

TEST(Allocation, ScalarRecordsInAListAllocateOnlyTheListBuffer) {
    tamsel::UserTaskList list;
    auto tasks = std::make_shared<std::vector<std::shared_ptr<tamsel::UserTask>>>();
    for (int i = 0; i < 100; ++i) {
        auto t = std::make_shared<tamsel::UserTask>();
        t->id(100000 + i);
        t->rewards(std::make_shared<std::vector<std::shared_ptr<tamsel::UserTaskReward>>>());
        tasks->push_back(t);
    }
    list.list(tasks);
    const auto bytes = tamsel::tars::EncodeBare(list);
    {
        tamsel::UserTaskList warm;
        tamsel::tars::DecodeBare(bytes, warm);
    }
    tamsel::UserTaskList back;
    EXPECT_EQ(Count([&] { tamsel::tars::DecodeBare(bytes, back); }), 1);
    ASSERT_EQ(back.list()->size(), 100u);
    EXPECT_TRUE((*back.list())[99]->rewards()->empty());
}

TEST(Allocation, DecodedRecordsAreSharedReferencesThatOutliveTheirList) {
    const auto user = FullUser(3);
    tamsel::UserBaseList list;
    list.bases(std::make_shared<std::vector<std::shared_ptr<tamsel::UserBase>>>(2, user));
    std::shared_ptr<tamsel::Tag> tag;
    std::shared_ptr<tamsel::UserBase> second;
    {
        tamsel::UserBaseList back;
        tamsel::tars::DecodeBare(tamsel::tars::EncodeBare(list), back);
        second = (*back.bases())[1];
        tag = (*second->userTags())[1];
    }
    // The handles keep their values (and so their blocks) alive after the list is gone.
    EXPECT_EQ(tag->tagName(), "a tag name beyond sixteen bytes");
    EXPECT_EQ(second->relation()->friend_()->nickName(), "a friend with a long name");
    // The handles are real references, each with a count of its own: one value of a decode
    // may be stored into another of the same decode, as records made one by one can.
    tag->tagId(42);
    EXPECT_EQ((*second->userTags())[1]->tagId(), 42);
    EXPECT_EQ(tag.use_count(), 2);
    second->relation()->friend_(nullptr);
    (*second->userTags())[0] = tag;
    second.reset();
    EXPECT_EQ(tag.use_count(), 1);
    EXPECT_EQ(tag->tagName(), "a tag name beyond sixteen bytes");
}

// Values that go while their decode is still filling the block (a map entry replaced by a
// later one with the same key, the records made before a failure) leave the block to the rest;
// what is kept stays readable after the record and the stream are gone.
TEST(Allocation, ValuesThatGoDuringTheDecodeLeaveTheBlockToTheRest) {
    // Two entries under the key "a", each an empty UserBase; the second one stays.
    const auto duplicate = tamsel::tars::FromHex("08 0002 060161 1a 0b 060161 1a 16 01 62 0b").value();
    std::shared_ptr<tamsel::UserBase> kept;
    {
        tamsel::QueryUserBySnsOpenIdRsp rsp;
        tamsel::tars::DecodeBare(duplicate, rsp);
        ASSERT_EQ(rsp.baseMap()->size(), 1u);
        kept = rsp.baseMap()->at("a");
    }
    EXPECT_EQ(kept.use_count(), 1);
    EXPECT_EQ(kept->nickName(), "b");

    // A list of three users whose third is cut short: the first two are made, then let go.
    const auto user = tamsel::tars::EncodeBare(*FullUser(5));
    std::vector<uint8_t> cut = {0x09, 0x00, 0x03};
    for (int i = 0; i < 3; ++i) {
        cut.push_back(0x0A);
        cut.insert(cut.end(), user.begin(), user.end());
        cut.push_back(0x0B);
    }
    cut.resize(cut.size() - user.size() / 2);
    for (int round = 0; round < 3; ++round) {
        tamsel::UserBaseList list;
        EXPECT_THROW(tamsel::tars::DecodeBare(cut, list), tamsel::tars::DecodeError);
    }
    EXPECT_EQ(kept->nickName(), "b");
}

}  // namespace
