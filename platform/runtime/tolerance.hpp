// Equality for values that move in fractional steps (opacity, frame positions).
#pragma once

#include <cmath>

namespace ht {

inline constexpr double kTolerance = 0.00001;

// Ten subtractions of 0.1 from 1 leave ~1.4e-16, which must count as zero.
inline bool nearly_equal(double a, double b) {
    return std::fabs(a - b) <= kTolerance;
}

}  // namespace ht
