// Rating messages at every band edge and the award thresholds.
#include "scores/awards.hpp"

#include <gtest/gtest.h>

#include <iterator>
#include <string_view>
#include <utility>

namespace ht {
namespace {

TEST(Awards, EachBandEdgeShowsTheMessagesOfTheBandsOnEitherSide) {
    struct Case {
        int score;
        const char* message;
        bool top;
    };
    const Case cases[] = {
        {0, "Where is your score?", false},
        {1, "You need to watch more movies!", false},
        {10, "You need to watch more movies!", false},
        {11, "Not bad, you've seen some movies!", false},
        {30, "Not bad, you've seen some movies!", false},
        {31, "That is a good score.", false},
        {70, "That is a good score.", false},
        {71, "Awesome! Good Job!", false},
        {100, "Awesome! Good Job!", false},
        {101, "Better than your friend scores!", false},
        {150, "Better than your friend scores!", false},
        {151, "Pretty hard to beat your score!", false},
        {220, "Pretty hard to beat your score!", false},
        {221, "Genius! Do you do anything besides watch movies? ", true},
        {550, "Genius! Do you do anything besides watch movies? ", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rating_message(c.score), c.message) << c.score;
        EXPECT_EQ(is_top_rating(c.score), c.top) << c.score;
    }
}

TEST(Awards, EachThresholdIsTheScoreThatCompletesItsLevel) {
    // The score after the last answer of each level: a right answer is worth its level, ten
    // answers a level.
    const std::pair<std::string_view, int> expected[] = {
        {"award_knife", 10},   {"award_hatchet", 30},      {"award_bullets", 60},
        {"award_gun", 100},    {"award_syringe", 150},     {"award_noose", 210},
        {"award_wrench", 280}, {"award_screwdriver", 360}, {"award_trophy", 450},
    };
    ASSERT_EQ(kAwards.size(), std::size(expected));
    for (std::size_t i = 0; i < kAwards.size(); ++i) {
        EXPECT_EQ(kAwards[i].kind, expected[i].first) << i;
        EXPECT_EQ(kAwards[i].threshold, expected[i].second) << kAwards[i].kind;
    }
}

}  // namespace
}  // namespace ht
