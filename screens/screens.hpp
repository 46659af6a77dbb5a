// Each screen's install: its own element kinds and its placements, one per line of the
// screen list.
#pragma once

#include <vector>

#include "platform/runtime/screen.hpp"
#include "quiz/game.hpp"

namespace ht {

#define HT_SCREEN(name) void install_##name(Game& game);
#include "screens/screen_list.hpp"
#undef HT_SCREEN

// The quiz screen's elements in creation order (tests build on the real layout).
std::vector<Placement> game_screen_placements();

}  // namespace ht
