// Starting a game in either mode, and what the statistics keep when a game ends.
#pragma once

#include "quiz/game.hpp"

namespace ht {

// A new ordinary game: the mode and a fresh tally (the state's reset stays with its callers).
void start_ordinary_game(Game& game);
// A new daily round for today's date: its ten picks, practice if the date has its scored
// round already, the daily mode, a new game's reset and a fresh tally.
void start_daily_round(Game& game);
// The statistics file, read once a run (before anything reads or writes the statistics).
void ensure_stats_loaded(Game& game);
// A game that reached its end: recorded and saved, a daily round's result kept for its screen.
void record_finished_game(Game& game, bool won);

}  // namespace ht
