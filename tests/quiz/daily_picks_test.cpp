// The daily round's picks by date, and the pool they are drawn from.
#include "quiz/daily_picks.hpp"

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
// browser build), gets these ten on these days. The pool is the built-in set's 227 and the
// shipped sets' 772 (which questions those places are is pinned with the sets themselves).
TEST(DailyPicks, AreFixedForFixedDates) {
    constexpr int kPool = 999;
    struct Case {
        const char* date;
        DailyPicks picks;
    };
    const Case cases[] = {
        {"2026-12-25", {565, 730, 945, 946, 226, 208, 301, 234, 944, 953}},
        {"2027-01-01", {476, 504, 523, 777, 840, 889, 583, 309, 213, 231}},
        {"2028-02-29", {23, 363, 548, 863, 789, 725, 62, 738, 912, 854}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daily_picks(day(c.date), kPool), c.picks) << c.date;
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

}  // namespace
}  // namespace ht
