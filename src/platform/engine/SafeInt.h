// Integer steps on values that come from the store or from scene data, where any int may turn
// up (a stored level of -2147483648): no step may overflow.
#pragma once

#include <climits>
#include <cstdint>

namespace ah {

/// a + b, held to the int range.
constexpr int SatAdd(int a, int b) {
    const std::int64_t r = std::int64_t{a} + b;
    return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : static_cast<int>(r);
}

/// The 0-based index of a 1-based number (a level, a car); -1, an index no array has, for the
/// lowest int.
constexpr int ZeroBased(int oneBased) {
    return oneBased == INT_MIN ? -1 : oneBased - 1;
}

}  // namespace ah
