// Firework bursts.
#include "platform/runtime/particles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ht {

namespace {
constexpr int kSparksPerBurst = 90;
constexpr double kGravity = 0.06;  // px per step per step
constexpr double kDrag = 0.97;     // velocity kept per step

double unit(std::mt19937_64& e) {
    return static_cast<double>(e() >> 11) * (1.0 / 9007199254740992.0);
}
}  // namespace

void ParticleSystem::burst(double x, double y, Rgb color) {
    for (int i = 0; i < kSparksPerBurst; ++i) {
        const double angle = unit(engine_) * 2 * std::numbers::pi;
        const double v = 1.5 + unit(engine_) * 4.5;
        const int life = 35 + static_cast<int>(unit(engine_) * 25);
        live_.push_back({x, y, std::cos(angle) * v, std::sin(angle) * v, 2.0 + unit(engine_) * 2.0,
                         color, 0, life});
    }
}

void ParticleSystem::step() {
    for (auto& s : live_) {
        s.vx *= kDrag;
        s.vy = s.vy * kDrag + kGravity;
        s.x += s.vx;
        s.y += s.vy;
        ++s.age;
    }
    std::erase_if(live_, [](const Spark& s) { return s.age >= s.life; });
}

void ParticleSystem::draw(DrawList& out) const {
    if (live_.empty()) {
        return;
    }
    ParticlesCmd cmd;
    cmd.particles.reserve(live_.size());
    for (const auto& s : live_) {
        const double fade = 1.0 - static_cast<double>(s.age) / static_cast<double>(s.life);
        cmd.particles.push_back({s.x, s.y, s.size, s.color, std::clamp(fade, 0.0, 1.0)});
    }
    out.cmds.emplace_back(std::move(cmd));
}

}  // namespace ht
