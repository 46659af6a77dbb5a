// Drawing the next question and laying out its answers.
#pragma once

#include <string_view>

#include "quiz/game.hpp"

namespace ht {

// A record field read as a number: its decimal value, or -1 when it is not a whole number.
int field_number(std::string_view text);

// Seeds the bank when fewer than five unused questions remain, picks an unused record at
// random, marks it used, copies it into the game state and lays out its answers.
void script_load_question(Game& game);

}  // namespace ht
