// Encode and decode of a UserBase with nested records, and of a UserBaseList of 100 of them,
// in bytes per second (reported by Google Benchmark as bytes_per_second).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "platform/tars/Tup.h"
#include "protocol/shared/User.h"

namespace {

std::shared_ptr<tamsel::UserBase> MakeUser(int64_t i) {
    auto u = std::make_shared<tamsel::UserBase>();
    u->uid(10000000000LL + i);
    u->nickName("player_" + std::to_string(i) + "_\xE5\xB0\x8F\xE6\x98\x8E");
    u->pellixId("px" + std::to_string(i * 7919));
    u->avatarUrl("https://cdn.example.invalid/avatars/" + std::to_string(i) + "/face_large.png");
    u->gender(static_cast<int32_t>(i % 2));
    u->countryCode("ID");
    u->lcid(1057);
    auto state = std::make_shared<tamsel::PellixState>();
    state->id(3);
    state->name("happy");
    state->rs("rs://states/happy");
    state->idx(2);
    u->pellixState(state);
    auto room = std::make_shared<tamsel::URoomStatus>();
    room->roomId(880000 + i);
    room->onSeatType(1);
    room->roomIdStr(std::to_string(880000 + i));
    room->roomName("Friday night room");
    room->updateTime(1700000000000LL + i);
    u->roomStatus(room);
    u->stateBit(3);
    u->currentKAvatar(9000 + i);
    u->bodyImage("https://cdn.example.invalid/bodies/" + std::to_string(i) + ".png");
    u->online(1);
    auto relation = std::make_shared<tamsel::VirtualRelation>();
    relation->priName("best friend");
    relation->secName("partner");
    relation->userCount(2);
    relation->relationLevel(2);
    auto tiny = std::make_shared<tamsel::TinyUser>();
    tiny->uid(20000000000LL + i);
    tiny->nickName("friend_" + std::to_string(i));
    tiny->pellixId("pf" + std::to_string(i));
    relation->friend_(tiny);
    relation->petPoint(120);
    relation->petLevel(3);
    relation->makeTime(1690000000000LL);
    u->relation(relation);
    u->privacySetting(16);
    u->district("Jakarta Selatan");
    auto tags = std::make_shared<std::vector<std::shared_ptr<tamsel::Tag>>>();
    for (int k = 0; k < 3; ++k) {
        auto tag = std::make_shared<tamsel::Tag>();
        tag->tagId(100 + k);
        tag->tagName("interest " + std::to_string(k));
        tag->tagType(4);
        tag->display(1);
        tag->countryCodes(std::make_shared<std::vector<std::string>>(std::vector<std::string>{"ID", "VN"}));
        tags->push_back(tag);
    }
    u->userTags(tags);
    u->province("DKI Jakarta");
    auto member = std::make_shared<tamsel::MemberInfo>();
    member->type(2);
    member->expireAt(1800000000000LL);
    member->getWay(1);
    member->svip(1);
    u->member(member);
    u->regTime(1600000000000LL + i);
    u->heartWidget("widget://hearts/red");
    return u;
}

tamsel::UserBaseList MakeList() {
    tamsel::UserBaseList list;
    auto bases = std::make_shared<std::vector<std::shared_ptr<tamsel::UserBase>>>();
    for (int i = 0; i < 100; ++i) bases->push_back(MakeUser(i));
    list.bases(bases);
    list.hasMore(false);
    return list;
}

void Encode(benchmark::State& state, const tamsel::TarsStruct& record) {
    tamsel::tars::OutputStream os;
    record.WriteTo(os);
    const size_t bytes = os.size();
    for (auto _ : state) {
        os.Clear();
        record.WriteTo(os);
        benchmark::DoNotOptimize(os.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["bytes"] = static_cast<double>(bytes);
}

template <typename T>
void Decode(benchmark::State& state, const tamsel::TarsStruct& record) {
    const std::vector<uint8_t> bytes = tamsel::tars::EncodeBare(record);
    for (auto _ : state) {
        T back;  // reading builds new values: a fresh record each time
        tamsel::tars::DecodeBare(bytes, back);
        benchmark::DoNotOptimize(back);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

void BM_EncodeUserBase(benchmark::State& state) { Encode(state, *MakeUser(1)); }
void BM_DecodeUserBase(benchmark::State& state) { Decode<tamsel::UserBase>(state, *MakeUser(1)); }
void BM_EncodeUserBaseList100(benchmark::State& state) { Encode(state, MakeList()); }
void BM_DecodeUserBaseList100(benchmark::State& state) { Decode<tamsel::UserBaseList>(state, MakeList()); }

void BM_EncodeTupRequest(benchmark::State& state) {
    const auto user = MakeUser(1);
    tamsel::tars::OutputStream os;
    tamsel::tars::EncodeTupRequest(os, "tamselui", "getUserInfoById", "tReq", *user);
    const size_t bytes = os.size();
    for (auto _ : state) {
        os.Clear();
        tamsel::tars::EncodeTupRequest(os, "tamselui", "getUserInfoById", "tReq", *user);
        benchmark::DoNotOptimize(os.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_DecodeTupReply(benchmark::State& state) {
    tamsel::tars::TupPacket reply;
    reply.servantName = "tamselui";
    reply.funcName = "listFriends";
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", MakeList());
    const std::vector<uint8_t> bytes = reply.Encode();
    for (auto _ : state) {
        const auto packet = tamsel::tars::TupPacket::Parse(bytes);
        tamsel::UserBaseList list;
        if (packet.GetInt32("") == 0) packet.GetStruct("tRsp", list);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_EncodeUserBase);
BENCHMARK(BM_DecodeUserBase);
BENCHMARK(BM_EncodeUserBaseList100);
BENCHMARK(BM_DecodeUserBaseList100);
BENCHMARK(BM_EncodeTupRequest);
BENCHMARK(BM_DecodeTupReply);

}  // namespace
