// The day streak: the scored daily rounds by date, and the runs of days in a row among them.
#pragma once

#include <map>

#include "platform/services/calendar_date.hpp"

namespace ht {

// Scored daily rounds by date (the score of each).
using DailyScores = std::map<Date, int>;

// Dates in a row with a scored round, ending today, or yesterday while today is still to play;
// 0 when neither has one.
int day_streak(const DailyScores& scored, const Date& today);
// The longest run of dates in a row with a scored round.
int best_day_streak(const DailyScores& scored);

}  // namespace ht
