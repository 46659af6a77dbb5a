// The quiz screen's controller: prepares each visit, runs the question fade, draws the text.
#pragma once

#include <string>

#include "quiz/game_element.hpp"

namespace ht {

inline constexpr int kFadeTick = 3;           // steps between fade ticks
inline constexpr double kFadeStepSize = 0.1;  // opacity per tick

class quiz_computer final : public GameElement {
  public:
    void on_create() override;
    // Notes the question as seen once its text shows: not faded out, not under the strip.
    void on_step() override;
    // Timer 0: one fade-out tick; timer 1: one fade-in tick.
    void on_timer(int n) override;
    void on_draw(DrawContext& d) override;

  private:
    void fade_out_tick();
    void fade_in_tick();
    void draw_level(DrawContext& d) const;
    void draw_round_progress(DrawContext& d) const;
};

// "3/10": the round's question on screen, of its length.
std::string round_count(const Game& game);

}  // namespace ht
