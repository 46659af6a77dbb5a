// Where a frame differs from the one on screen: two draw lists compared command by command, and
// the pixels of what changed marked as damage to redraw. No SDL here, so it is tested on its own;
// what only the painter's caches know (a clear frame, a composed text's size) it asks of them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/sdl/damage.hpp"

namespace ht {

// An opacity or shade as the renderer's byte; what rounds to 0 draws nothing.
std::uint8_t to_byte(double v);

// A box in logical px at the renderer's precision (floats, as it draws).
struct FloatBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// True when a box has area and lies at least partly on the logical surface.
bool on_surface(const FloatBox& r);

// The pixels a spark may touch: it is drawn centred, at float precision.
PixelBox spark_box(const Particle& p);

class FrameDiff {
  public:
    static constexpr int kWidth = 800;  // px, the logical surface
    static constexpr int kHeight = 480;

    // What the painter's caches know of a command and a list does not say.
    class Caches {
      public:
        // False for a picture's frame known to draw nothing (fully clear).
        virtual bool may_show(int sprite, int frame) const = 0;
        // The pixels a text touches; none when it is not composed (its size is not known).
        virtual std::optional<PixelBox> text_box(const TextCmd& cmd) = 0;

      protected:
        ~Caches() = default;
    };

    FrameDiff(const SpriteCatalog& sprites, Caches& caches);

    // Where a sprite command draws its frame, and which frame of the picture that is.
    FloatBox sprite_box(const SpriteCmd& cmd) const;
    int frame_index(const SpriteCmd& cmd) const;
    // False for a command known to draw nothing.
    bool visible(const DrawCmd& cmd) const;
    // True when two lists draw the same; commands that draw nothing do not count.
    bool shows_the_same(const DrawList& a, const DrawList& b) const;

    // Marks where `now` differs from `was`, the list the target shows; false when the whole
    // frame is to be drawn anew (a box not known, too much changed).
    bool find(const DrawList& was, const DrawList& now);
    // After find() returned true: the disjoint rectangles to redraw (none when nothing changed),
    // and the visible commands of `now` in order, each with the pixels it may touch (none when
    // not known), pointing into that list.
    const std::vector<PixelBox>& regions() { return damage_.regions(); }
    const std::vector<const DrawCmd*>& shown() const { return now_; }
    const std::vector<std::optional<PixelBox>>& shown_boxes() const { return now_box_; }

  private:
    // The pixels a command may touch; none when not known (a text not composed).
    std::optional<PixelBox> bounds(const DrawCmd& cmd);
    // A picture drawn scaled: a region's edge must not cut it, or its pixels would shift.
    bool scaled(const DrawCmd& cmd) const;

    const SpriteCatalog& sprites_;
    Caches& caches_;
    Damage damage_{kWidth, kHeight};
    std::vector<const DrawCmd*> was_, now_;  // the visible commands, reused
    std::vector<std::uint16_t> common_;      // longest common run of commands, reused
    std::vector<char> now_changed_;          // by now_: not in the frame shown
    std::vector<std::optional<PixelBox>> now_box_;
};

}  // namespace ht
