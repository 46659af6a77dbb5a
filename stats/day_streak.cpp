// Day streaks by whole days: integer arithmetic only, so every build agrees.
#include "stats/day_streak.hpp"

#include <algorithm>

namespace ht {

namespace {

int run_ending_at(const DailyScores& scored, long long day) {
    int n = 0;
    while (scored.contains(date_from_days(day - n))) {
        ++n;
    }
    return n;
}

}  // namespace

int day_streak(const DailyScores& scored, const Date& today) {
    const long long t = days_since_epoch(today);
    if (scored.contains(today)) {
        return run_ending_at(scored, t);
    }
    return run_ending_at(scored, t - 1);
}

int best_day_streak(const DailyScores& scored) {
    int best = 0;
    int run = 0;
    long long last = 0;
    for (const auto& [date, score] : scored) {
        const long long d = days_since_epoch(date);
        run = run > 0 && d == last + 1 ? run + 1 : 1;
        last = d;
        best = std::max(best, run);
    }
    return best;
}

}  // namespace ht
