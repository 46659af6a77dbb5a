// Bounded integers by rejection, and the two clocks.
#include "platform/services/random.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>

namespace ht {

std::optional<std::uint64_t> parse_seed(std::string_view text) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::uint64_t WallClock::seed_value(std::int64_t) {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::uint64_t SeededClock::seed_value(std::int64_t step) {
    // splitmix64 of (seed, step): distinct seeds per step, identical across runs.
    ++calls_;
    std::uint64_t z = seed_ + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(step + 1) +
                      0xD1B54A32D192ED03ull * calls_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Random::below(std::uint64_t bound) {
    if (bound <= 1) {
        return 0;
    }
    // Reject the low values that would make some results more likely than others.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t x = engine_();
        if (x >= threshold) {
            return x % bound;
        }
    }
}

int Random::irandom(int n) {
    if (n < 0) {
        return -irandom(-n);
    }
    return static_cast<int>(below(static_cast<std::uint64_t>(n) + 1));
}

}  // namespace ht
