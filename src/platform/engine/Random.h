// Seedable random numbers for game code (one process-wide generator; headless runs seed it).
#pragma once

#include <cstdint>

namespace ah {

class Random {
  public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    static float Range(float min, float max);
    static float Value();  // [0, 1]
};

}  // namespace ah
