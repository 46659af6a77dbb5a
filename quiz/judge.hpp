// Judging an answer: scoring, levels, the win and the end of a game.
#pragma once

#include "quiz/game.hpp"

namespace ht {

inline constexpr int kRightAnswersToWin = 100;
inline constexpr int kFadeCycleDelay = 30;  // steps from a right answer to the first fade tick
inline constexpr int kLevelFadeDelay = 15;  // steps from a level-up to the level screen
inline constexpr int kLoseSoundPriority = 10;
inline constexpr int kLoseStings = 5;  // lose1 to lose5

// Starts the reveal animation of the control that carries an answer code.
void reveal_answer(Game& game, int code);

// Judges `playeranswer` against `currentanswer`; does nothing once the game has ended.
void script_check_answer(Game& game);

}  // namespace ht
