// FrameDiff: the commands two lists share and those that changed, and the pixels to redraw.
#include "platform/sdl/frame_diff.hpp"

#include <algorithm>
#include <cmath>

#include "platform/runtime/runtime.hpp"

namespace ht {

static_assert(FrameDiff::kWidth == kSurfaceWidth && FrameDiff::kHeight == kSurfaceHeight);

namespace {

constexpr double kLogicalWidth = kSurfaceWidth;  // px, the game's drawing surface
constexpr double kLogicalHeight = kSurfaceHeight;

}  // namespace

std::uint8_t to_byte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

bool on_surface(const FloatBox& r) {
    return r.w > 0 && r.h > 0 && r.x < kLogicalWidth && r.y < kLogicalHeight && r.x + r.w > 0 &&
           r.y + r.h > 0;
}

PixelBox spark_box(const Particle& p) {
    const double half = static_cast<double>(static_cast<float>(p.size / 2));
    return touched_pixels(p.x - half, p.y - half, p.size, p.size);
}

FrameDiff::FrameDiff(const SpriteCatalog& sprites, Caches& caches)
    : sprites_(sprites), caches_(caches) {}

FloatBox FrameDiff::sprite_box(const SpriteCmd& cmd) const {
    const SpriteInfo& s = sprites_.at(cmd.sprite);
    return FloatBox{static_cast<float>(cmd.x - s.origin_x), static_cast<float>(cmd.y - s.origin_y),
                    static_cast<float>(s.drawn_width()), static_cast<float>(s.drawn_height())};
}

int FrameDiff::frame_index(const SpriteCmd& cmd) const {
    const int n = sprites_.at(cmd.sprite).frames;
    return ((cmd.frame % n) + n) % n;
}

bool FrameDiff::visible(const DrawCmd& cmd) const {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        if (sp->sprite < 0 || sp->sprite >= sprites_.size() || to_byte(sp->alpha) == 0 ||
            !on_surface(sprite_box(*sp))) {
            return false;
        }
        return caches_.may_show(sp->sprite, frame_index(*sp));
    }
    if (const auto* t = std::get_if<TextCmd>(&cmd)) {
        return !t->style_copy && to_byte(t->alpha) != 0 && !t->text.empty();
    }
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
        return to_byte(r->alpha) != 0;
    }
    if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
        return !p->particles.empty();
    }
    return true;
}

bool FrameDiff::shows_the_same(const DrawList& a, const DrawList& b) const {
    // Commands that draw nothing (a drop below the screen, text faded out) do not count.
    auto i = a.cmds.begin(), j = b.cmds.begin();
    while (true) {
        while (i != a.cmds.end() && !visible(*i)) {
            ++i;
        }
        while (j != b.cmds.end() && !visible(*j)) {
            ++j;
        }
        if (i == a.cmds.end() || j == b.cmds.end()) {
            return i == a.cmds.end() && j == b.cmds.end();
        }
        if (!(*i == *j)) {
            return false;
        }
        ++i;
        ++j;
    }
}

std::optional<PixelBox> FrameDiff::bounds(const DrawCmd& cmd) {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        const FloatBox b = sprite_box(*sp);
        return touched_pixels(b.x, b.y, b.w, b.h);
    }
    if (const auto* t = std::get_if<TextCmd>(&cmd)) {
        return caches_.text_box(*t);
    }
    if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
        PixelBox all{kWidth, kHeight, 0, 0};
        for (const Particle& q : p->particles) {
            const PixelBox b = spark_box(q);
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                   std::max(all.y1, b.y1)};
        }
        return all;
    }
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
        return touched_pixels(r->x, r->y, r->w, r->h);
    }
    const auto& b = std::get<BannerCmd>(cmd);
    return touched_pixels(b.x, b.y, b.w, b.h);
}

bool FrameDiff::scaled(const DrawCmd& cmd) const {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        return sprites_.at(sp->sprite).scale != 1;
    }
    return std::holds_alternative<BannerCmd>(cmd) || std::holds_alternative<ParticlesCmd>(cmd);
}

bool FrameDiff::find(const DrawList& was, const DrawList& now) {
    was_.clear();
    now_.clear();
    for (const DrawCmd& cmd : was.cmds) {
        if (visible(cmd)) {
            was_.push_back(&cmd);
        }
    }
    for (const DrawCmd& cmd : now.cmds) {
        if (visible(cmd)) {
            now_.push_back(&cmd);
        }
    }
    // What is the same at both ends stays; between them, the longest common run of commands
    // (in order) stays too, and the rest changed.
    std::size_t head = 0;
    while (head < was_.size() && head < now_.size() && *was_[head] == *now_[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < was_.size() - head && tail < now_.size() - head &&
           *was_[was_.size() - 1 - tail] == *now_[now_.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t n = was_.size() - head - tail, m = now_.size() - head - tail;
    constexpr std::size_t kMostCompared = 64 * 64;  // beyond that, most of the screen changed
    if (n * m > kMostCompared) {
        return false;
    }
    // common_[i * (m + 1) + j]: the longest common run of was_[head + i..] and now_[head + j..].
    common_.assign((n + 1) * (m + 1), 0);
    const auto at = [this, m](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common_[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = *was_[head + i] == *now_[head + j]
                           ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    damage_.clear();
    const auto mark = [this](const DrawCmd& cmd) {
        if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
            // Spark by spark: a burst's box would take in the dark between its sparks.
            for (const Particle& q : p->particles) {
                damage_.add(spark_box(q));
            }
            return true;
        }
        const auto b = bounds(cmd);
        if (b) {
            damage_.add(*b);
        }
        return b.has_value();
    };
    now_changed_.assign(now_.size(), 0);
    for (std::size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && *was_[head + i] == *now_[head + j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            if (!mark(*was_[head + i++])) {
                return false;
            }
        } else {
            now_changed_[head + j] = 1;
            if (!mark(*now_[head + j++])) {
                return false;
            }
        }
    }
    now_box_.clear();
    for (const DrawCmd* cmd : now_) {
        now_box_.push_back(bounds(*cmd));
    }
    // A scaled picture that a region would cut is taken in whole, until none is cut (a changed
    // one is in whole already: its own box made its region).
    constexpr int kMostRounds = 8;
    for (int round = 0;; ++round) {
        if (round == kMostRounds) {
            return false;
        }
        damage_.regions();
        bool grew = false;
        for (std::size_t k = 0; k < now_.size(); ++k) {
            const DrawCmd& cmd = *now_[k];
            if (now_changed_[k] != 0 || !scaled(cmd) || !now_box_[k] ||
                !damage_.touches(*now_box_[k])) {
                continue;
            }
            if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
                for (const Particle& q : p->particles) {
                    const PixelBox b = spark_box(q);
                    if (damage_.touches(b) && !damage_.inside_one(b)) {
                        damage_.add(b);
                        grew = true;
                    }
                }
            } else if (!damage_.inside_one(*now_box_[k])) {
                damage_.add(*now_box_[k]);
                grew = true;
            }
        }
        if (!grew) {
            break;
        }
    }
    // Only with nearly the whole screen changed is a whole redraw no dearer.
    return damage_.area() * 10 <= kWidth * kHeight * 9;
}

}  // namespace ht
