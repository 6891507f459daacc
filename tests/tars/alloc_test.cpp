// Allocation behaviour: an encode into a reused stream allocates nothing; a decode allocates
// only what the record itself owns.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/tars/OutputStream.h"
#include "platform/tars/TarsStruct.h"
#include "protocol/shared/Identity.h"
#include "protocol/shared/User.h"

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

TEST(Allocation, EncodeIntoAReusedStreamAllocatesNothing) {
    const auto u = User();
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
    tamsel::UserBase back;
    // Two nested records (one allocation each, made by make_shared); the short strings stay
    // inside their records; nothing else.
    EXPECT_EQ(Count([&] { tamsel::tars::DecodeWrapped(bytes, back); }), 2);
    EXPECT_EQ(back.pellixState()->id(), 3);
}

}  // namespace
