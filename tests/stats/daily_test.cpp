// The daily round's picks by date, and the day streak.
#include "stats/daily.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ht {
namespace {

Date day(const char* text) {
    return parse_date(text).value();
}

// The engine's published reference outputs for seed 0: a compiler or a build that computes
// it differently would give every player other picks.
TEST(DailyPicks, TheEngineGivesSplitMix64sReferenceValues) {
    SplitMix64 g(0);
    EXPECT_EQ(g.next(), 0xE220A8397B1DCDAFull);
    EXPECT_EQ(g.next(), 0x6E789E6AA1B965F4ull);
    EXPECT_EQ(g.next(), 0x06C45D188009454Full);
}

// Pinned: every player of this version, desktop or browser (this suite runs under node in the
// browser build), gets these ten on these days.
TEST(DailyPicks, AreFixedForFixedDates) {
    struct Case {
        const char* date;
        DailyPicks picks;
    };
    const Case cases[] = {
        {"2026-12-25", {163, 120, 110, 198, 223, 168, 43, 78, 148, 45}},
        {"2027-01-01", {83, 158, 97, 89, 195, 173, 23, 157, 183, 81}},
        {"2028-02-29", {174, 5, 213, 3, 221, 79, 165, 38, 36, 216}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daily_picks(day(c.date), 227), c.picks) << c.date;
    }
}

TEST(DailyPicks, AreTenDistinctQuestionsOfTheSetAndChangeWithTheDay) {
    std::set<DailyPicks> seen;
    for (long long d = days_since_epoch(day("2026-01-01")); d < days_since_epoch(day("2027-01-01"));
         ++d) {
        const DailyPicks p = daily_picks(date_from_days(d), 12);
        EXPECT_EQ(std::set<int>(p.begin(), p.end()).size(), p.size());
        EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](int i) { return i >= 0 && i < 12; }));
        seen.insert(p);
    }
    EXPECT_GT(seen.size(), 360u);
}

TEST(DailyPicks, ThePoolIsTheBuiltInSetLaidOutSoundly) {
    const auto pool = daily_question_pool();
    ASSERT_GE(pool.size(), 200u);
    for (const auto& r : pool) {
        EXPECT_TRUE(r[8] == "1" || (r[8] == "2" && (r[7] == "1" || r[7] == "2"))) << r[0];
    }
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
