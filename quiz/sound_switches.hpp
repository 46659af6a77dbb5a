// The player's sound switches: music and effects, each on or off, kept in settings.ini.
#pragma once

#include "quiz/game.hpp"

namespace ht {

// Flips one kind of sound and saves both switches at once (not under --mute, whose silence
// lasts for the run only).
void toggle_sound(Game& game, SoundKind kind);

}  // namespace ht
