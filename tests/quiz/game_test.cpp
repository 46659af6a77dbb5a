// The game's name-addressed fields, as the script's set command reaches them.
#include "quiz/game.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ht::test
