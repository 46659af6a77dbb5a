// The quiz screen with its real elements: opening, fade cycle, indicators, flashes, drops, text.
#include <gtest/gtest.h>

#include "platform/runtime/tolerance.hpp"
#include "quiz/answer_codes.hpp"
#include "screens/screen_table.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

std::vector<QuestionRecord> fixture_bank() {
    std::vector<QuestionRecord> out;
    for (int i = 0; i < 40; ++i) {
        const std::string k = std::to_string(i);
        out.push_back(mc_record("Question " + k, "right " + k, "b", "c", "d"));
    }
    return out;
}

struct QuizScreen : ::testing::Test, GameFixture {
    QuizScreen() {
        storage.write_text("qbank22.txt", bank_text(fixture_bank()));
        install_screens(game);
        rt().enter_screen("GAME");
    }
    Element& first(const char* kind) { return *rt().first(kind); }
    void answer_right() {
        rt().queue_release_to(first(answer_control_kind(gs().currentanswer).data()));
        steps(1);
    }
    void answer_wrong() {
        rt().queue_release_to(first(answer_control_kind(gs().currentanswer % 4 + 1).data()));
        steps(1);
    }
    void past_the_opening() { steps(40); }
    int quiz_timer(int n) { return first("quiz_computer").timer_left(n); }
};

TEST_F(QuizScreen, TheOpeningMarksTwoQuestionsWithinThreeStepsAndLeavesABackgroundOfSeven) {
    EXPECT_EQ(game.bank.numberofusedquestions, 1);
    steps(3);
    EXPECT_EQ(game.bank.numberofusedquestions, 2);
    steps(30);
    EXPECT_EQ(first("bg_fade").frame, 0);
    EXPECT_EQ(first("bg_fade").speed, 0);
    EXPECT_EQ(game.bank.numberofusedquestions, 2);
    EXPECT_LE(first("game_background").frame, 6);
    EXPECT_TRUE(first("btn_cheat").visible);
}

TEST_F(QuizScreen, TheBackgroundAfterTheStripIsAlwaysOneOfTheFirstSeven) {
    std::set<int> seen;
    for (int visit = 0; visit < 30; ++visit) {
        rt().goto_screen("GAME");
        steps(31);
        const int f = static_cast<int>(first("game_background").frame);
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 6);
        seen.insert(f);
    }
    EXPECT_GT(seen.size(), 3u);
}

TEST_F(QuizScreen, TheFadeCycleFollowsItsTickTable) {
    past_the_opening();
    const std::string answered = gs().questionline1;
    const int used = game.bank.numberofusedquestions;
    answer_right();  // step 0
    struct Tick {
        int step;
        double opacity;
    };
    const Tick table[] = {{1, 1.0},  {29, 1.0}, {30, 0.9}, {33, 0.8}, {56, 0.1}, {57, 0.0},
                          {59, 0.0}, {60, 0.0}, {63, 0.1}, {89, 0.9}, {90, 1.0}};
    int at = 0;
    for (const Tick& t : table) {
        steps(t.step - at);
        at = t.step;
        EXPECT_TRUE(nearly_equal(gs().alphafadevalue, t.opacity))
            << "step " << t.step << ": " << gs().alphafadevalue;
        EXPECT_EQ(game.bank.numberofusedquestions, used + (t.step >= 60 ? 1 : 0))
            << "step " << t.step;
        if (t.step == 59) {
            EXPECT_EQ(gs().questionline1, answered);
        }
    }
    EXPECT_EQ(gs().a, 1);
    steps(3);  // step 93
    EXPECT_EQ(quiz_timer(0), -1);
    EXPECT_EQ(quiz_timer(1), -1);
    EXPECT_TRUE(nearly_equal(gs().alphafadevalue, 1));
}

TEST_F(QuizScreen, ARightAnswerAtAnyStepOfTheFadeInStillBringsTheNextQuestion) {
    for (int k = 0; k <= 33; ++k) {
        GameFixture f;
        f.storage.write_text("qbank22.txt", bank_text(fixture_bank()));
        install_screens(f.game);
        f.rt().enter_screen("GAME");
        f.steps(40);
        auto right = [&] {
            f.rt().queue_release_to(
                *f.rt().first(answer_control_kind(f.gs().currentanswer).data()));
            f.steps(1);
        };
        right();
        f.steps(60);  // step 60: the next question is drawn, its fade-in starts
        ASSERT_EQ(f.gs().a, 1);
        f.steps(k);
        const int used = f.game.bank.numberofusedquestions;
        right();
        bool reached_zero = false;
        for (int s = 0; s < 200 && f.game.bank.numberofusedquestions == used; ++s) {
            f.steps(1);
            reached_zero = reached_zero || nearly_equal(f.gs().alphafadevalue, 0);
        }
        EXPECT_TRUE(reached_zero) << "answer " << k << " steps into the fade-in";
        EXPECT_EQ(f.game.bank.numberofusedquestions, used + 1)
            << "answer " << k << " steps into the fade-in";
        f.steps(40);
        EXPECT_TRUE(nearly_equal(f.gs().alphafadevalue, 1)) << k;
        EXPECT_EQ(f.rt().first("quiz_computer")->timer_left(0), -1) << k;
        EXPECT_EQ(f.rt().first("quiz_computer")->timer_left(1), -1) << k;
    }
}

TEST_F(QuizScreen, BadgeMeterAndCounterFollowLevelAndRightAnswers) {
    struct Case {
        int level, correct;
        double badge, meter, counter;
    };
    const Case cases[] = {{1, 0, 0, 0, 0},
                          {10, 9, 9, 9, 9},
                          {2, 10, 1, 0, 10},
                          {10, 99, 9, 9, 99},
                          {10, 100, 9, 0, 100}};
    for (const Case& c : cases) {
        gs().current_level = c.level;
        gs().numbercorrect = c.correct;
        steps(1);
        EXPECT_EQ(first("level_badge").frame, c.badge) << c.level;
        EXPECT_EQ(first("level_meter").frame, c.meter) << c.correct;
        EXPECT_EQ(first("right_counter").frame, c.counter) << c.correct;
    }
    gs().numbercorrect = 101;  // not a count the meter knows: it keeps its frame
    steps(1);
    EXPECT_EQ(first("level_meter").frame, 0);
}

TEST_F(QuizScreen, AFlashGoesAfter24StepsAndTheMeterTopSpinsForSixty) {
    past_the_opening();
    answer_right();
    ASSERT_EQ(rt().count("thumbs_up"), 1);  // step 0
    EXPECT_DOUBLE_EQ(first("level_meter_top").speed, 0.1);
    steps(1);
    EXPECT_DOUBLE_EQ(first("level_meter_top").speed, 1.5);
    steps(22);
    EXPECT_EQ(rt().count("thumbs_up"), 1);
    steps(1);  // step 24
    EXPECT_EQ(rt().count("thumbs_up"), 0);
    steps(36);
    EXPECT_DOUBLE_EQ(first("level_meter_top").speed, 1.5);
    steps(1);  // step 61
    EXPECT_DOUBLE_EQ(first("level_meter_top").speed, 0.1);
}

TEST_F(QuizScreen, TheWinningAnswerShowsFourFlashesThenTheWinnerScreen) {
    past_the_opening();
    gs().numbercorrect = 99;
    gs().current_level = 10;
    answer_right();
    EXPECT_EQ(rt().count("thumbs_up"), 4);
    steps(59);
    EXPECT_EQ(rt().screen(), "GAME");
    steps(1);  // 60 steps after the answer
    EXPECT_EQ(rt().screen(), "winner");
}

TEST_F(QuizScreen, AWrongAnswerLeavesForTheScoresSixtyStepsLater) {
    past_the_opening();
    answer_wrong();
    EXPECT_EQ(rt().count("thumbs_down"), 1);
    EXPECT_EQ(rt().count("white_box"), 0);
    steps(59);
    EXPECT_EQ(rt().screen(), "GAME");
    steps(1);  // 60 steps after the answer
    EXPECT_EQ(rt().screen(), "Highscores");
}

TEST_F(QuizScreen, ALevelUpLeavesForTheLevelScreenFifteenStepsLater) {
    past_the_opening();
    gs().numbercorrect = 9;
    answer_right();
    EXPECT_EQ(gs().current_level, 2);
    steps(14);
    EXPECT_EQ(rt().screen(), "GAME");
    steps(1);  // 15 steps after the answer
    EXPECT_EQ(rt().screen(), "level_2");
}

TEST_F(QuizScreen, ADropHandsOnToOneSuccessorAbove) {
    steps(119);
    ASSERT_EQ(rt().count("blood_drop"), 1);
    const Element& first_drop = first("blood_drop");
    steps(1);
    ASSERT_EQ(rt().count("blood_drop"), 1);
    const Element& next = first("blood_drop");
    // Created at -150 in this step's timer phase, then it fell for the step.
    EXPECT_DOUBLE_EQ(next.y, -150 + 0.4);
    EXPECT_NE(&next, &first_drop);
    EXPECT_GE(next.x, 0);
    EXPECT_LE(next.x, 800);
    steps(240);
    EXPECT_EQ(rt().count("blood_drop"), 1);
}

TEST_F(QuizScreen, TheQuestionIsRedWithAWhiteOutlineOnItsColumn) {
    past_the_opening();
    std::vector<const TextCmd*> texts;
    for (const DrawCmd& c : rt().draw_list().cmds) {
        if (const auto* t = std::get_if<TextCmd>(&c)) {
            texts.push_back(t);
        }
    }
    ASSERT_GE(texts.size(), 35u);
    const std::array<std::array<double, 2>, 5> shifts{{{2, 2}, {-2, -2}, {-2, 2}, {2, -2}, {0, 0}}};
    const std::array<std::string, 7> lines{
        gs().questionline1, gs().questionline2, gs().questionline3, gs().answer_A,
        gs().answer_B,      gs().answer_C,      gs().answer_D};
    for (std::size_t pass = 0; pass < 5; ++pass) {
        for (std::size_t i = 0; i < 7; ++i) {
            const TextCmd& t = *texts[pass * 7 + i];
            EXPECT_EQ(t.text, lines[i]);
            EXPECT_EQ(t.font, "font_bobcat");
            EXPECT_EQ(t.align, Align::center);
            EXPECT_EQ(t.x, 325 + shifts[pass][0]);
            EXPECT_EQ(t.y, 10 + 40.0 * static_cast<double>(i) + shifts[pass][1]);
            EXPECT_EQ(t.colors, solid(pass < 4 ? kWhite : kRed));
        }
    }
}

}  // namespace
}  // namespace ht::test
