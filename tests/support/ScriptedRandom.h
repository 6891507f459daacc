// A random source for tests: integers and floats come from scripts (the low end once a script
// runs out); every range asked for is noted.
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
    std::deque<float> floats;
    std::vector<std::pair<float, float>> askedFloats;
    int Int(int lo, int hi) override {
        asked.emplace_back(lo, hi);
        int v = ints.empty() ? lo : ints.front();
        if (!ints.empty()) ints.pop_front();
        return v;
    }
    float Float(float lo, float hi) override {
        askedFloats.emplace_back(lo, hi);
        float v = floats.empty() ? lo : floats.front();
        if (!floats.empty()) floats.pop_front();
        return v;
    }
};

}  // namespace Tamsel::Testing
