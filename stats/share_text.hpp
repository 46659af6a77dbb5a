// The short texts the share control puts on the clipboard: no question and no answer in them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/calendar_date.hpp"

namespace ht {

inline constexpr std::string_view kGameName = "Horror Trivia";

// "Daily 2026-12-25: 7/10" (and " (practice)"), a row of a green square for each right answer
// and a skull for each wrong one, then the game's name: three lines.
std::string daily_share_text(const Date& date, const std::vector<bool>& marks, bool practice);
// The score, the level reached and the rating message; with no score yet, the best score.
std::string score_share_text(int score, int level, int best);

}  // namespace ht
