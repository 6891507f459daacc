/*
 * Sends draws through one replaceable shared source, by default a Mersenne Twister seeded with 0,
 * so the same calls repeat the same values until it is reseeded. Range puts its ends in order and
 * answers equal ends itself, without using up a draw.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace Tamsel::Engine {
namespace {

class SeededSource final : public RandomSource {
public:
    void Seed(unsigned seed) { engine_.seed(seed); }
    // The distribution includes both its ends, so hi - 1 keeps hi out: 0 and 3 give 0, 1 or 2.
    int Int(int lo, int hi) override { return std::uniform_int_distribution<int>(lo, hi - 1)(engine_); }
    float Float(float lo, float hi) override {
        // Both ends included: draw over the closed range of the float grid.
        float value = std::uniform_real_distribution<float>(lo, std::nextafter(hi, hi + 1.0f))(engine_);
        // The draw's upper bound lies one float above hi, so a result there is brought back to hi.
        return std::min(value, hi);
    }

private:
    std::mt19937 engine_{0};
};

std::shared_ptr<SeededSource>& Seeded() {
    static auto source = std::make_shared<SeededSource>();
    return source;
}
std::shared_ptr<RandomSource>& Current() {
    static std::shared_ptr<RandomSource> source = Seeded();
    return source;
}

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
    int lo = std::min(minInclusive, maxExclusive);
    int hi = std::max(minInclusive, maxExclusive);
    if (lo == hi) return lo;
    return Current()->Int(lo, hi);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float lo = std::min(minInclusive, maxInclusive);
    float hi = std::max(minInclusive, maxInclusive);
    if (lo == hi) return lo;
    return Current()->Float(lo, hi);
}

// Seeds the default source even while another one is installed; the installed one is not touched.
void Random::InitState(unsigned seed) { Seeded()->Seed(seed); }

std::shared_ptr<RandomSource> Random::SetSource(std::shared_ptr<RandomSource> source) {
    auto previous = std::move(Current());
    Current() = source ? std::move(source) : Seeded();
    return previous;
}

}  // namespace Tamsel::Engine
