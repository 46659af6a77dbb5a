// The screen table and the element kinds of the whole game.
#pragma once

#include <string>
#include <vector>

#include "quiz/game.hpp"

namespace ht {

// The screen the game opens on, in a window and headless alike.
inline constexpr const char* kStartScreen = "Main";

// Names of the sounds that loop on the music stream.
std::vector<std::string> music_names();

// Registers every element kind and every screen with the game's runtime.
void install_screens(Game& game);

}  // namespace ht
