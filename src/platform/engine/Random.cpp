/*
 * Draws from one generator with a fixed starting seed, so unseeded runs repeat.
 */
#include "platform/engine/Random.h"

#include <random>

namespace ah {
namespace {
std::mt19937_64& Gen() {
    static std::mt19937_64 g(12345);
    return g;
}
}  // namespace

void Random::Seed(uint64_t seed) {
    Gen().seed(seed);
}

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(Gen());
}

float Random::Value() {
    return Range(0.f, 1.f);
}

}  // namespace ah
