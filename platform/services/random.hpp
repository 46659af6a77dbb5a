// The game's one random source: a fully specified engine and our own bounded integers, so a
// seeded run replays the same on every standard library.
#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

namespace ht {

// A seed as the command line gives it: decimal digits only, 0 to 2^64 - 1. Anything else
// (a sign, a fraction, a value out of range) is refused, never clamped onto another seed.
std::optional<std::uint64_t> parse_seed(std::string_view text);

// Where the clock seed comes from: the wall clock, or a replayable stand-in. The caller passes
// the runtime's step number, which a replayable clock follows instead of the time of day.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint64_t seed_value(std::int64_t step) = 0;
};

class WallClock final : public Clock {
  public:
    std::uint64_t seed_value(std::int64_t step) override;
};

// Derived from a fixed seed, the step number and the number of calls, so a scripted run replays
// exactly and two seedings in one step still differ.
class SeededClock final : public Clock {
  public:
    explicit SeededClock(std::uint64_t seed) : seed_(seed) {}
    std::uint64_t seed_value(std::int64_t step) override;

  private:
    std::uint64_t seed_;
    std::uint64_t calls_ = 0;
};

class Random {
  public:
    explicit Random(Clock& clock) : clock_(clock) {}

    void seed(std::uint64_t s) { engine_.seed(s); }
    void seed_from_clock(std::int64_t step) { seed(clock_.seed_value(step)); }
    // 0 to n inclusive, each value equally likely (n < 0 gives n to 0).
    int irandom(int n);
    // 0 to bound - 1, unbiased; bound >= 1.
    std::uint64_t below(std::uint64_t bound);

  private:
    Clock& clock_;
    std::mt19937_64 engine_{5489u};
};

}  // namespace ht
