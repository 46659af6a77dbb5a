// Each screen's install: its own element kinds and its placements. The order of installs is
// the screen table's.
#pragma once

#include <vector>

#include "platform/runtime/screen.hpp"
#include "quiz/game.hpp"

namespace ht {

void install_main(Game& game);
void install_level_screens(Game& game);
void install_game(Game& game);
void install_help(Game& game);
void install_highscores(Game& game);
void install_winner(Game& game);
void install_stats(Game& game);
void install_daily(Game& game);

// The quiz screen's elements in creation order (tests build on the real layout).
std::vector<Placement> game_screen_placements();

}  // namespace ht
