// The high-score start-up element and the bank's test control.
#include "quiz/startup_elements.hpp"

#include <gtest/gtest.h>

#include "bank/builtin_questions.hpp"
#include "bank/question_bank.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

struct StartupElements : ::testing::Test, GameFixture {
    StartupElements() {
        rt().register_kind<initialize_scores>("initialize_scores", 0);
        rt().register_kind<btn_testing>("btn_testing", 0);
        rt().add_screen(Screen{"Main", {{"initialize_scores", 0, 0}, {"btn_testing", 700, 400}}});
    }
};

TEST_F(StartupElements, TheScoresStartUpCreatesTheFileOrLoadsItOnceARun) {
    rt().enter_screen("Main");
    EXPECT_TRUE(storage.exists("scores.ini"));
    EXPECT_EQ(game.scores, ScoreTable{});

    GameFixture next_run(folder);
    next_run.rt().register_kind<initialize_scores>("initialize_scores", 0);
    next_run.rt().add_screen(Screen{"Main", {{"initialize_scores", 0, 0}}});
    ASSERT_TRUE(storage.write_text("scores.ini", "[past_scores]\n0 = 45\n1 = 16\n"));
    next_run.rt().enter_screen("Main");
    EXPECT_EQ(next_run.game.scores, (ScoreTable{45, 16}));

    // Later visits to the menu keep the run's table, which may hold scores the file missed.
    next_run.game.scores[2] = 9;
    next_run.rt().enter_screen("Main");
    EXPECT_EQ(next_run.game.scores, (ScoreTable{45, 16, 9}));
}

TEST_F(StartupElements, TheTestControlSeedsTheBankAfreshAndLeavesTheQuestionOnShow) {
    rt().enter_screen("Main");
    ASSERT_TRUE(storage.write_text("qbank22.txt", bank_text({mc_record("Q", "r", "b", "c", "d")})));
    script_load_questionbankarray(game.bank, storage);
    gs().questionline1 = "On show";
    rt().queue_release(710, 410);
    steps(1);
    EXPECT_EQ(storage.read_text("qbank22.txt"), builtin_question_set());
    EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    EXPECT_EQ(game.bank.numberofusedquestions, 0);
    EXPECT_EQ(gs().questionline1, "On show");
}

}  // namespace
}  // namespace ht::test
