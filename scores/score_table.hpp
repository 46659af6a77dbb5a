// The ten best scores; entry 0 is the best, 0 an empty place.
#pragma once

#include <array>

namespace ht {

using ScoreTable = std::array<int, 10>;

}  // namespace ht
