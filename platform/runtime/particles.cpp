// Firework bursts: sparks thrown out, slowed and pulled down step by step, with a soft glow.
#include "platform/runtime/particles.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ht {

namespace {
constexpr int kSparksPerBurst = 110;
constexpr double kGravity = 0.08;  // px per step per step
constexpr double kDrag = 0.96;     // velocity kept per step
constexpr double kLift = 1.0;      // px per step upwards at the start: the cloud rises, then falls
constexpr double kHaloScale = 4;   // a faint halo around each spark makes it glow
constexpr double kHaloAlpha = 0.25;
constexpr double kTrailSteps = 2;  // a fainter copy where the spark was a moment ago
constexpr int kGlowSteps = 60;     // a soft burst's whole life
constexpr double kGlowSize = 150;  // px
constexpr double kGlowAlpha = 0.3;

double unit(std::mt19937_64& e) {
    return static_cast<double>(e() >> 11) * (1.0 / 9007199254740992.0);
}
}  // namespace

void ParticleSystem::burst(double x, double y, Rgb color) {
    ++bursts_;
    glows_.push_back({x, y, color, 0});
    for (int i = 0; i < kSparksPerBurst; ++i) {
        const double angle = unit(engine_) * 2 * std::numbers::pi;
        // The square root spreads the sparks evenly over a disc instead of a ring.
        const double v = 1.0 + std::sqrt(unit(engine_)) * 6.0;
        const int life = 40 + static_cast<int>(unit(engine_) * 30);
        live_.push_back({x, y, std::cos(angle) * v, std::sin(angle) * v - kLift,
                         3.5 + unit(engine_) * 3.0, color, 0, life});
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
    for (auto& g : glows_) {
        ++g.age;
    }
    std::erase_if(glows_, [](const Glow& g) { return g.age >= kGlowSteps; });
}

void ParticleSystem::draw(DrawList& out, bool softly) const {
    if (softly) {
        if (glows_.empty()) {
            return;
        }
        ParticlesCmd cmd;
        for (const auto& g : glows_) {
            // Rises and falls as half a sine: no edge in time, so it never reads as a flash.
            const double t = static_cast<double>(g.age) / kGlowSteps;
            cmd.particles.push_back(
                {g.x, g.y, kGlowSize, g.color, kGlowAlpha * std::sin(std::numbers::pi * t)});
        }
        out.cmds.emplace_back(std::move(cmd));
        return;
    }
    if (live_.empty()) {
        return;
    }
    ParticlesCmd cmd;
    cmd.particles.reserve(live_.size() * 3);
    for (const auto& s : live_) {
        const double fade =
            std::clamp(1.0 - static_cast<double>(s.age) / static_cast<double>(s.life), 0.0, 1.0);
        cmd.particles.push_back({s.x, s.y, s.size * kHaloScale, s.color, fade * fade * kHaloAlpha});
        cmd.particles.push_back({s.x - s.vx * kTrailSteps, s.y - s.vy * kTrailSteps, s.size * 0.6,
                                 s.color, fade * 0.5});
        cmd.particles.push_back({s.x, s.y, s.size, s.color, fade});
    }
    out.cmds.emplace_back(std::move(cmd));
}

}  // namespace ht
