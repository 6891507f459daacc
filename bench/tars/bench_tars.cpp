// Encode and decode speed of the Tars codec over generated records, each case beside a memcpy
// of the same bytes in the same run: the counter "x_memcpy" is the case's time per operation
// divided by the time of one memcpy of its bytes, "allocs" the heap allocations per operation
// (a decode's count includes freeing the record again). Cases: a UserBase with every field set,
// a UserBaseList of 100 of them, a UserTaskList of 100 (scalar-heavy), and TUP packets.
//
//   taskset -c 3 build/release/bin/bench-tars
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/core/AllocationCounter.h"
#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "platform/tars/Tup.h"
#include "protocol/shared/User.h"
#include "protocol/tasks/UserTasks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Returns a newly made vector on each call, so records that hold equal lists still never share
// one.
std::shared_ptr<std::vector<std::string>> Strings(std::initializer_list<const char*> items) {
    auto v = std::make_shared<std::vector<std::string>>();
    for (const char* s : items) v->emplace_back(s);
    return v;
}

// A user with every field of its own and of its nested records set.
std::shared_ptr<tamsel::UserBase> MakeUser(int64_t i) {
    auto u = std::make_shared<tamsel::UserBase>();
    // Larger than a 32-bit integer can hold (i = 1 gives 10000000001), so this field exercises the
    // codec's 64-bit path. The LL suffix keeps the sum in 64 bits.
    u->uid(10000000000LL + i);
    // The six escaped bytes lie outside ASCII, so the encoded length must count bytes and not
    // characters: for i = 1 the name is the 9 bytes of "player_1_" plus 6, 15 in all.
    u->nickName("player_" + std::to_string(i) + "_\xE5\xB0\x8F\xE6\x98\x8E");
    u->pellixId("px" + std::to_string(i * 7919));
    u->avatarUrl("https://cdn.example.invalid/avatars/" + std::to_string(i) + "/face_large.png");
    u->gender(static_cast<int32_t>(i % 2));
    u->accountType(1);
    u->countryCode("ID");
    u->lcid(1057);
    auto state = std::make_shared<tamsel::PellixState>();
    state->id(3);
    state->name("happy");
    state->rs("rs://states/happy");
    state->idx(2);
    u->pellixState(state);
    auto room = std::make_shared<tamsel::URoomStatus>();
    // The same number goes in twice, here as an integer and below as text: i = 1 gives 880001 and
    // "880001".
    room->roomId(880000 + i);
    room->onSeatType(1);
    room->onlive(false);
    room->mute(true);
    room->roomIdStr(std::to_string(880000 + i));
    room->roomName("Friday night room");
    room->updateTime(1700000000000LL + i);
    room->openType(1);
    u->roomStatus(room);
    u->stateBit(3);
    u->currentKAvatar(9000 + i);
    u->bodyImage("https://cdn.example.invalid/bodies/" + std::to_string(i) + ".png");
    u->widget("widget://frames/gold");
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
    relation->relationState(1);
    relation->petPoint(120);
    relation->petLevel(3);
    relation->upgradePoint(400);
    relation->makeTime(1690000000000LL);
    u->relation(relation);
    u->privacySetting(16);
    u->district("Jakarta Selatan");
    // Five tags with ids 100 to 104, each holding a string list of its own, so encoding a user
    // goes from record to list to record to list.
    auto tags = std::make_shared<std::vector<std::shared_ptr<tamsel::Tag>>>();
    for (int k = 0; k < 5; ++k) {
        auto tag = std::make_shared<tamsel::Tag>();
        tag->tagId(100 + k);
        tag->tagName("interest number " + std::to_string(k));
        tag->tagType(4);
        tag->display(1);
        tag->idx(k);
        tag->parentId(10);
        tag->countryCodes(Strings({"ID", "VN"}));
        tags->push_back(tag);
    }
    u->userTags(tags);
    u->province("DKI Jakarta");
    u->accountState(0);
    u->slot(4);
    auto member = std::make_shared<tamsel::MemberInfo>();
    member->type(2);
    member->expireAt(1800000000000LL);
    member->getWay(1);
    member->ttl(86400);
    member->svip(1);
    member->coinExpireAt(1810000000000LL);
    u->member(member);
    u->regTime(1600000000000LL + i);
    u->heartWidget("widget://hearts/red");
    return u;
}

tamsel::UserBaseList MakeUserList() {
    tamsel::UserBaseList list;
    auto bases = std::make_shared<std::vector<std::shared_ptr<tamsel::UserBase>>>();
    // The index runs from 0 to 99 and is written into several strings, so the records differ in
    // content and, once it reaches two digits, in length too.
    for (int i = 0; i < 100; ++i) bases->push_back(MakeUser(i));
    list.bases(bases);
    list.hasMore(false);
    return list;
}

// Tasks of scalars only, with an empty list of rewards each.
tamsel::UserTaskList MakeTaskList() {
    tamsel::UserTaskList list;
    auto tasks = std::make_shared<std::vector<std::shared_ptr<tamsel::UserTask>>>();
    for (int i = 0; i < 100; ++i) {
        auto t = std::make_shared<tamsel::UserTask>();
        t->id(100000 + i);
        // Cycles through 1, 2, 3: i = 0 gives 1, i = 2 gives 3, i = 3 gives 1 again.
        t->type(1 + i % 3);
        t->drawState(i % 2);
        // The list is present but empty, not a null pointer, and each task owns its own.
        t->rewards(std::make_shared<std::vector<std::shared_ptr<tamsel::UserTaskReward>>>());
        t->finishCount(i % 5);
        t->currentProcess(300 + i);
        t->compensateable(1);
        t->getDay(20240101 + i);
        tasks->push_back(t);
    }
    list.list(tasks);
    list.hasMore(false);
    return list;
}

// Nanoseconds of one memcpy of `bytes` into another buffer, the best of a few timed rounds.
double MemcpyNanoseconds(const std::vector<uint8_t>& bytes) {
    // Allocated and zero-filled before the clock starts, so neither the allocation nor the first
    // touch of its pages counts as copy time.
    std::vector<uint8_t> target(bytes.size());
    // Kept in a non-const variable so that DoNotOptimize below can make its value unknown to the
    // compiler. With a known size the copy could be specialised in a way the codec cannot match.
    size_t size = bytes.size();
    // Higher than any real timing, so the first round always replaces it.
    double best = 1e300;
    // Taking the minimum drops rounds slowed by interrupts or scheduling, which can only add time.
    for (int round = 0; round < 5; ++round) {
        // Many copies per clock reading make the cost of the reading negligible: 1000 ns of
        // overhead spread over 20000 copies adds 0.05 ns to each.
        const size_t n = 20000;
        const auto start = Clock::now();
        for (size_t i = 0; i < n; ++i) {
            benchmark::DoNotOptimize(size);
            std::memcpy(target.data(), bytes.data(), size);
            // Makes the compiler treat memory as possibly read here, so that repeated copies into
            // a buffer nobody reads do not count as dead stores.
            benchmark::ClobberMemory();
        }
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / n;
        if (ns < best) best = ns;
    }
    return best;
}

// Runs `op` in the benchmark loop and sets the counters: bytes, memcpy_ns, x_memcpy, allocs.
template <typename Op>
void Measure(benchmark::State& state, const std::vector<uint8_t>& bytes, Op op) {
    // The baseline is taken before the allocation count and the clock are read, so its buffer and
    // its time stay out of the case's own figures.
    const double memcpyNs = MemcpyNanoseconds(bytes);
    const size_t allocationsBefore = Tamsel::Bench::AllocationCount();
    const auto start = Clock::now();
    for (auto _ : state) op();
    // Divides the time of the whole loop by the iteration count, which is read only after the loop
    // has finished.
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    Tamsel::Bench::ReportAllocations(state, allocationsBefore);
    // Renames the counter. The copy must come before the erase, because operator[] on a missing
    // name would insert a zero.
    state.counters["allocs"] = state.counters["allocs/iter"];
    state.counters.erase("allocs/iter");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["memcpy_ns"] = memcpyNs;
    // A case that takes 600 ns over bytes that copy in 20 ns reports 30.
    state.counters["x_memcpy"] = ns / memcpyNs;
}

// Encodes once outside the timing to get the bytes for the baseline, then reuses the same stream
// for the timed writes. Clear comes before each write so that every iteration encodes one record
// from the start.
void Encode(benchmark::State& state, const tamsel::TarsStruct& record) {
    tamsel::tars::OutputStream os;
    record.WriteTo(os);
    const std::vector<uint8_t> bytes = os.ToVector();
    Measure(state, bytes, [&] {
        os.Clear();
        record.WriteTo(os);
        benchmark::DoNotOptimize(os.data());
    });
}

// The caller names T because the record arrives as its base class. T must be the record's real
// type, since the bytes are read back into a T.
template <typename T>
void Decode(benchmark::State& state, const tamsel::TarsStruct& record) {
    const std::vector<uint8_t> bytes = tamsel::tars::EncodeBare(record);
    Measure(state, bytes, [&] {
        T back;  // reading builds new values: a fresh record each time
        tamsel::tars::DecodeBare(bytes, back);
        benchmark::DoNotOptimize(back);
    });
}

// The temporary from MakeUser lives until the full expression ends, so the reference passed to
// Encode stays valid for the whole run. The same holds for the cases below that pass a temporary.
void BM_EncodeUserBase(benchmark::State& state) { Encode(state, *MakeUser(1)); }
void BM_DecodeUserBase(benchmark::State& state) { Decode<tamsel::UserBase>(state, *MakeUser(1)); }
void BM_EncodeUserBaseList100(benchmark::State& state) { Encode(state, MakeUserList()); }
void BM_DecodeUserBaseList100(benchmark::State& state) { Decode<tamsel::UserBaseList>(state, MakeUserList()); }
void BM_EncodeUserTaskList100(benchmark::State& state) { Encode(state, MakeTaskList()); }
void BM_DecodeUserTaskList100(benchmark::State& state) { Decode<tamsel::UserTaskList>(state, MakeTaskList()); }

// The timed part builds the packet around the record as well, so comparing this with
// BM_EncodeUserBase shows what the envelope costs. The user is made once, outside the loop.
void BM_EncodeTupRequest(benchmark::State& state) {
    const auto user = MakeUser(1);
    tamsel::tars::OutputStream os;
    tamsel::tars::EncodeTupRequest(os, "tamselui", "getUserInfoById", "tReq", *user);
    const std::vector<uint8_t> bytes = os.ToVector();
    Measure(state, bytes, [&] {
        os.Clear();
        tamsel::tars::EncodeTupRequest(os, "tamselui", "getUserInfoById", "tReq", *user);
        benchmark::DoNotOptimize(os.data());
    });
}

void BM_DecodeTupReply(benchmark::State& state) {
    tamsel::tars::TupPacket reply;
    reply.servantName = "tamselui";
    reply.funcName = "listFriends";
    reply.PutInt32("", 0);
    reply.PutStruct("tRsp", MakeUserList());
    const std::vector<uint8_t> bytes = reply.Encode();
    Measure(state, bytes, [&] {
        const auto packet = tamsel::tars::TupPacket::Parse(bytes);
        tamsel::UserBaseList list;
        // The list is read only when the result number is 0. The packet above stores 0, so each
        // iteration decodes all 100 users; with another number the case would time little more
        // than Parse.
        if (packet.GetInt32("") == 0) packet.GetStruct("tRsp", list);
        benchmark::DoNotOptimize(list);
    });
}

BENCHMARK(BM_EncodeUserBase);
BENCHMARK(BM_DecodeUserBase);
BENCHMARK(BM_EncodeUserBaseList100);
BENCHMARK(BM_DecodeUserBaseList100);
BENCHMARK(BM_EncodeUserTaskList100);
BENCHMARK(BM_DecodeUserTaskList100);
BENCHMARK(BM_EncodeTupRequest);
BENCHMARK(BM_DecodeTupReply);

}  // namespace
