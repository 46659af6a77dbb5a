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
    // Softly: each burst one still glow that swells and fades, no sparks (reduced motion).
    void draw(DrawList& out, bool softly = false) const;
    void clear() {
        live_.clear();
        glows_.clear();
    }
    std::size_t size() const { return live_.size(); }
    // Bursts set off since the start, for tests and scripts.
    std::uint64_t bursts() const { return bursts_; }

  private:
    struct Spark {
        double x, y, vx, vy, size;
        Rgb color;
        int age, life;  // steps
    };
    struct Glow {
        double x, y;
        Rgb color;
        int age;  // steps
    };
    std::vector<Spark> live_;
    std::vector<Glow> glows_;
    std::mt19937_64 engine_{0x5eed};
    std::uint64_t bursts_ = 0;
};

}  // namespace ht
