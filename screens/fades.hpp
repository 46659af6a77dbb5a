// Fades that leave the quiz screen: to the next level screen, to the scores, to the winner.
#pragma once

#include <string>

#include "quiz/game_element.hpp"

namespace ht {

// The level screen that comes before a level, or empty where there is none (level 10).
std::string level_screen_of(int level);

// Covers the screen with the strip; when timer 0 runs out, goes to the current level's screen.
class fade_to_ad final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;

  private:
    bool staying_ = false;  // no level screen: the strip plays out once and goes
};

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
    game_end_fade() : GameEndFade("Highscores") {}
};

class game_end_fade_winner final : public GameEndFade {
  public:
    game_end_fade_winner() : GameEndFade("winner") {}
};

void register_fades(Runtime& rt);

}  // namespace ht
