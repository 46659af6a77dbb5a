// The game's name-addressed fields, as the script's set command reaches them.
#include "quiz/game.hpp"

#include <gtest/gtest.h>

#include "platform/services/ini.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

struct GameFields : ::testing::Test, GameFixture {};

TEST_F(GameFields, SetScoresTakesExactlyTenWholeNumbers) {
    ASSERT_EQ(game.set_field("scores", "10,9,8,7,6,5,4,3,2,1"), std::nullopt);
    const ScoreTable set = {10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
    EXPECT_EQ(game.scores, set);
    for (const char* bad : {"10,9,8,7,6,5,4,3,2,1,", "10,9,8,7,6,5,4,3,2", "10,9,8,7,6,5,4,3,2,1,0",
                            ",10,9,8,7,6,5,4,3,2", "10,,9,8,7,6,5,4,3,2", "10,9,8,7,6,5,4,3,2,x"}) {
        EXPECT_NE(game.set_field("scores", bad), std::nullopt) << bad;
        EXPECT_EQ(game.scores, set) << bad;
    }
}

// One rule for real numbers in both places the script gives one: `set` on a real field and the
// coordinates of `tap`. What it refuses leaves the field as it was.
TEST_F(GameFields, RealNumbersFollowOneRuleInSetAndTap) {
    const struct {
        const char* text;
        std::optional<double> value;
    } kCases[] = {
        {"5", 5},      {"-2.5", -2.5}, {"+3", 3},        {".5", 0.5},       {"5.", 5},
        {"007", 7},    {"1e3", 1000},  {"2.5E-1", 0.25}, {"-0", 0},         {"0x10", {}},
        {"1e", {}},    {"e3", {}},     {".", {}},        {"-", {}},         {"+-1", {}},
        {"1.2.3", {}}, {"inf", {}},    {"nan", {}},      {"-infinity", {}}, {"1e400", {}},
        {"5px", {}},   {"1,5", {}},    {"\xd9\xa5", {}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(parse_real(c.text), c.value) << c.text;
        game.ad_x = 42;
        const std::string set = session.command(std::string("set ad_x ") + c.text);
        EXPECT_EQ(set.empty(), c.value.has_value()) << c.text << ": " << set;
        EXPECT_EQ(game.ad_x, c.value.value_or(42)) << c.text;
        const std::string tap = session.command(std::string("tap ") + c.text + " 5");
        EXPECT_EQ(tap.empty(), c.value.has_value()) << c.text << ": " << tap;
    }
    EXPECT_EQ(parse_real(" 5"), std::nullopt);  // blanks too: a field's value is one word
}

}  // namespace
}  // namespace ht::test
