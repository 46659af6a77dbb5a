// The five resets: each writes its own fields and leaves the others alone.
#include "quiz/resets.hpp"

#include <gtest/gtest.h>

#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

void dirty(Game& g) {
    GameState& s = g.state;
    s.current_score = 77;
    s.current_level = 5;
    s.numbercorrect = 44;
    s.stillplaying = 1;
    s.doublescoreprevention = 1;
    s.currentanswer = 3;
    s.playeranswer = 2;
    s.questionline1 = "q";
    s.answer_A = "A: x";
    s.alphafadevalue = 0.4;
    s.a = 1;
    g.bank.totalnumberofquestions = 227;
    g.bank.numberofusedquestions = 9;
}

TEST(Resets, QuizOpeningClearsTheQuestionButNotScoreLevelOrCount) {
    GameFixture f;
    dirty(f.game);
    reset_on_quiz_opening(f.game);
    const GameState& s = f.game.state;
    EXPECT_EQ(std::tie(s.current_score, s.current_level, s.numbercorrect), std::tuple(77, 5, 44));
    EXPECT_EQ(std::tie(s.stillplaying, s.doublescoreprevention, s.currentanswer, s.playeranswer),
              std::tuple(0, 0, 0, 0));
    EXPECT_EQ(s.questionline1, "0");
    EXPECT_EQ(s.answer_A, "0");
    EXPECT_EQ(s.alphafadevalue, 1);
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(f.game.bank.totalnumberofquestions, 0);
    EXPECT_EQ(f.game.bank.numberofusedquestions, 0);
}

TEST(Resets, MainOpeningKeepsTheScoreForTheScoreScreen) {
    GameFixture f;
    dirty(f.game);
    reset_on_main_opening(f.game);
    const GameState& s = f.game.state;
    EXPECT_EQ(s.current_score, 77);
    EXPECT_EQ(s.current_level, 1);
    EXPECT_EQ(s.numbercorrect, 0);
    EXPECT_EQ(s.stillplaying, 0);
    EXPECT_EQ(s.alphafadevalue, 0.4);  // not this reset's field
    EXPECT_EQ(s.a, 1);
}

TEST(Resets, NewGameAndScoreResets) {
    GameFixture f;
    dirty(f.game);
    reset_for_new_game(f.game);
    EXPECT_EQ(std::tie(f.game.state.current_score, f.game.state.current_level,
                       f.game.state.numbercorrect),
              std::tuple(0, 1, 0));
    EXPECT_EQ(f.game.state.stillplaying, 1);
    dirty(f.game);
    reset_score(f.game);
    EXPECT_EQ(f.game.state.current_score, 0);
    EXPECT_EQ(f.game.state.current_level, 5);
}

}  // namespace
}  // namespace ht::test
