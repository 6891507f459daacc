// The engine's random source: integers in [a, b) and floats with both ends included. Seeded
// with InitState; tests swap in a scripted source. Ends given the wrong way round draw between
// them all the same.
#pragma once

#include <memory>

namespace Tamsel::Engine {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // lo < hi for integers and lo <= hi for floats (Random puts the ends in order first).
    virtual int Int(int lo, int hi) = 0;
    virtual float Float(float lo, float hi) = 0;
};

class Random {
public:
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static void InitState(unsigned seed);
    // Replaces the source (none restores the seeded default); returns the previous one.
    static std::shared_ptr<RandomSource> SetSource(std::shared_ptr<RandomSource> source);
};

}  // namespace Tamsel::Engine
