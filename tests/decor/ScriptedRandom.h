// A scripted random source for the decoration tests: floats and integers from queues (the
// lower end once a queue is empty), every range asked for recorded.
#pragma once

#include <deque>
#include <utility>
#include <vector>

#include "platform/engine/Random.h"

namespace Tamsel::Testing {

class ScriptedRandom : public Engine::RandomSource {
public:
    std::deque<float> floats;
    std::deque<int> ints;
    std::vector<std::pair<float, float>> askedFloats;
    std::vector<std::pair<int, int>> askedInts;

    int Int(int lo, int hi) override {
        askedInts.emplace_back(lo, hi);
        return Next(ints, lo);
    }
    float Float(float lo, float hi) override {
        askedFloats.emplace_back(lo, hi);
        return Next(floats, lo);
    }

private:
    template <class T>
    static T Next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// Installs a scripted source for as long as it lives.
class ScopedRandom {
public:
    ScopedRandom() : source(std::make_shared<ScriptedRandom>()), previous_(Engine::Random::SetSource(source)) {}
    ~ScopedRandom() { Engine::Random::SetSource(previous_); }
    ScopedRandom(const ScopedRandom&) = delete;
    ScopedRandom& operator=(const ScopedRandom&) = delete;
    std::shared_ptr<ScriptedRandom> source;

private:
    std::shared_ptr<Engine::RandomSource> previous_;
};

}  // namespace Tamsel::Testing
