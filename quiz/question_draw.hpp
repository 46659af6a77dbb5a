// Drawing the next question and laying out its answers.
#pragma once

#include "quiz/game.hpp"

namespace ht {

// Seeds the bank when fewer than five unused questions remain, picks an unused record at
// random, marks it used, copies it into the game state and lays out its answers.
void script_load_question(Game& game);

}  // namespace ht
