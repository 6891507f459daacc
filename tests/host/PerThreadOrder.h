// Checks the calls of several host threads as they arrive on the main loop: each carries
// thread * 1,000,000 + its index, and each thread's indexes must arrive 0, 1, 2 ... on the main
// thread.
#pragma once

#include <cstdint>
#include <map>

#include "platform/host/MainThreadDispatcher.h"

namespace Tamsel::Testing {

struct PerThreadOrder {
    static int64_t Id(int thread, int index) { return thread * 1000000LL + index; }

    void Arrive(int64_t id) {
        wrong |= !Java::MainThreadDispatcher::Instance().IsMainThread();
        wrong |= id % 1000000 != next[id / 1000000]++;
        ++arrived;
    }

    std::map<int64_t, int64_t> next;  // per thread, the index it should send next
    int arrived = 0;
    bool wrong = false;  // off the main thread, or out of a thread's order
};

}  // namespace Tamsel::Testing
