// Firework bursts: simulated with the step, drawn beneath the elements.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/runtime/draw_list.hpp"

namespace ht {

class ParticleSystem {
  public:
    // A large burst at (x, y). Uses its own fixed-seed engine so effects never shift the game's
    // random sequence.
    void burst(double x, double y, Rgb color);
    void step();
    void draw(DrawList& out) const;
    void clear() { live_.clear(); }
    std::size_t size() const { return live_.size(); }
    // Bursts set off since the start, for tests and scripts.
    std::uint64_t bursts() const { return bursts_; }

  private:
    struct Spark {
        double x, y, vx, vy, size;
        Rgb color;
        int age, life;  // steps
    };
    std::vector<Spark> live_;
    std::mt19937_64 engine_{0x5eed};
    std::uint64_t bursts_ = 0;
};

}  // namespace ht
