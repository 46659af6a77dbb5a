// The fades that cover a change of screen, and the one that uncovers a screen at its start.
#pragma once

#include "quiz/game_element.hpp"

namespace ht {

inline constexpr int kScreenChangeSteps = 15;  // from a control's release to the next screen

// The blood curtain `bgfade`: coming down until frame 14, down on 14 and 15, gone after 28.
inline constexpr int kCurtainDown = 14;
inline constexpr int kCurtainLifts = 15;
inline constexpr int kCurtainGone = 28;

// How much of the screen the curtain's frame covers, as the opacity of a plain fade: 0 clear,
// 1 down.
double curtain_cover(int frame);

// An element that draws the curtain. In reduced motion the wipe gives way to a plain fade of
// the same frames: the curtain fully down, faded in and out by curtain_cover. Only the drawing
// differs; the frames, and so the game's course, are the same.
class Curtain : public GameElement {
  public:
    void on_draw(DrawContext& d) override;
};

// Covers the screen with the strip; when timer 0 runs out, goes to the current level's screen.
class fade_to_ad final : public Curtain {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

// Covers the screen with the strip; when timer 0 runs out (its callers set it), goes to the
// score screen.
class ScoreFade : public Curtain {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

class fade_to_scores final : public ScoreFade {};
class fade_to_hs final : public ScoreFade {};

// Waits 30 steps (the flash plays), fades to black over 30, then changes the screen.
class GameEndFade : public GameElement {
  public:
    explicit GameEndFade(const char* target) : target_(target) {}
    void on_create() override;
    void on_timer(int n) override;

  private:
    const char* target_;
};

class game_end_fade final : public GameEndFade {
  public:
    game_end_fade();
};

class game_end_fade_winner final : public GameEndFade {
  public:
    game_end_fade_winner();
};

class game_end_fade_daily final : public GameEndFade {
  public:
    game_end_fade_daily();
};

// Starts covered and clears over 15 steps, then rests on the clear frame.
class room_fade_in final : public Curtain {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

// Draws nothing until a menu control starts it on `fadeout` (start_menu_fade).
class menu_fade final : public GameElement {};

// Every menu_fade on the screen plays `fadeout` from its first frame, covering the screen 15
// steps later.
void start_menu_fade(Runtime& rt);

// Registers every fade kind.
void register_fades(Runtime& rt);

}  // namespace ht
