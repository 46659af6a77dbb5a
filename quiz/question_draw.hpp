// Drawing the next question and laying out its answers.
#pragma once

#include "quiz/game.hpp"

namespace ht {

// Seeds the bank when fewer than five unused questions remain, picks an unused record at
// random, marks it used, copies it into the game state and lays out its answers.
// Of the unused questions it takes one the round has not yet seen, while there is one.
void script_load_question(Game& game);

// The question drawn last has been seen: it joins the round (saved in its own file), and when
// every question of the bank has been seen the next round begins.
void note_question_seen(Game& game);

}  // namespace ht
