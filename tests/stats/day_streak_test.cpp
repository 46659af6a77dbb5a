// The day streak: dates in a row up to today or yesterday, and the best run.
#include "stats/day_streak.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ht {
namespace {

Date day(const char* text) {
    return parse_date(text).value();
}

TEST(DayStreak, CountsDatesInARowUpToTodayOrYesterday) {
    struct Case {
        std::vector<const char*> scored;
        const char* today;
        int streak;
        int best;
    };
    const Case cases[] = {
        {{}, "2026-12-25", 0, 0},
        {{"2026-12-25"}, "2026-12-25", 1, 1},
        // Days that follow one another, across a month and a year.
        {{"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-01", 3, 3},
        // Yesterday's streak lives on while today is still to play...
        {{"2026-12-24", "2026-12-25"}, "2026-12-26", 2, 2},
        // ...and a whole day missed ends it.
        {{"2026-12-24", "2026-12-25"}, "2026-12-27", 0, 2},
        // A gap: the streak is the run since it, the best the longer run before it.
        {{"2026-12-01", "2026-12-02", "2026-12-03", "2026-12-05", "2026-12-06"},
         "2026-12-06",
         2,
         3},
        // The same date twice is one date.
        {{"2026-12-25", "2026-12-25", "2026-12-26"}, "2026-12-26", 2, 2},
    };
    for (const Case& c : cases) {
        DailyScores scored;
        for (const char* d : c.scored) {
            scored[day(d)] = 5;
        }
        EXPECT_EQ(day_streak(scored, day(c.today)), c.streak) << c.today;
        EXPECT_EQ(best_day_streak(scored), c.best) << c.today;
    }
}

}  // namespace
}  // namespace ht
