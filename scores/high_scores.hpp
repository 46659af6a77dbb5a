// The high-score table in scores.ini: section "past_scores", keys "0" to "9".
#pragma once

#include <string_view>

#include "platform/services/storage.hpp"
#include "scores/score_table.hpp"

namespace ht {

inline constexpr std::string_view kScoresFileName = "scores.ini";
inline constexpr std::string_view kScoresSection = "past_scores";
// A stored value outside this range is damage and reads as 0 (a full game makes 550).
inline constexpr long long kMaxStoredScore = 1000000;

// Writes all ten entries atomically; false when the file could not be written.
bool script_hs_save(const ScoreTable& table, const Storage& storage);
// Reads the ten entries when the file exists (a missing or bad value reads as 0); leaves the
// table as it is when there is no file. False when the file exists but cannot be read (too
// large, an I/O error, no permission): the table is left as it is then, too.
bool script_hs_load(ScoreTable& table, const Storage& storage);
// Puts the finished game's score in its place among the non-zero entries and saves, unless
// the file could not be read at the start-up (it is never written over then).
void script_update_hs(ScoreTable& table, ScoreFileState& file, int current_score,
                      const Storage& storage);
// Once a run: zeroes the table and loads the file, creating it with ten zeros on the first
// run. Later calls keep the table in memory, which may hold scores the file could not take.
void scores_startup(ScoreTable& table, ScoreFileState& file, const Storage& storage);

}  // namespace ht
