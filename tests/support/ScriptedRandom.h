// A random source for tests: integers come from a script (the low end once it runs out),
// floats are the low end; every integer range asked for is noted.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Tamsel::Testing {

class ScriptedRandom : public Engine::RandomSource {
public:
    std::deque<int> ints;
    std::vector<std::pair<int, int>> asked;
    int Int(int lo, int hi) override {
        asked.emplace_back(lo, hi);
        int v = ints.empty() ? lo : ints.front();
        if (!ints.empty()) ints.pop_front();
        return v;
    }
    float Float(float lo, float) override { return lo; }
};

}  // namespace Tamsel::Testing
