// The five resets of the game state, each touching only its own fields.
#pragma once

#include "quiz/game.hpp"

namespace ht {

// Every opening of the quiz screen: question, answers, guards, fade; not score or level.
void reset_on_quiz_opening(Game& game);
// The main menu's opening: level 1, no right answers, no question.
void reset_on_main_opening(Game& game);
// A new game: score 0, level 1, no right answers.
void reset_for_new_game(Game& game);
// The high-score and main-menu controls clear only the score.
void reset_score(Game& game);

}  // namespace ht
