// The judge: scoring by level, level-ups, the win, the end of a game and its effects.
#include "quiz/judge.hpp"

#include <gtest/gtest.h>

#include <set>

#include "quiz/answer_codes.hpp"
#include "quiz/quiz_fixture.hpp"
#include "scores/high_scores.hpp"

namespace ht::test {
namespace {

struct Judge : QuizRules {
    void answer(int code) {
        gs().playeranswer = code;
        script_check_answer(game);
    }
};

TEST_F(Judge, HundredRightAnswersScoreByLevelAndWinWith550) {
    // Score after each completed level, and the level that follows.
    const int level_end_score[] = {10, 30, 60, 100, 150, 210, 280, 360, 450, 550};
    int level_fades = 0;
    for (int n = 1; n <= 100; ++n) {
        const int level_before = gs().current_level;
        const int score_before = gs().current_score;
        pose(1);
        answer(1);
        ASSERT_EQ(gs().current_score - score_before, level_before) << "answer " << n;
        ASSERT_EQ(level_before, (n - 1) / 10 + 1) << "answer " << n;
        if (n % 10 == 0) {
            EXPECT_EQ(gs().current_score, level_end_score[n / 10 - 1]) << "answer " << n;
        }
        if (n < 100) {
            ASSERT_EQ(gs().stillplaying, 0);
            ASSERT_EQ(gs().numbercorrect, n);
            EXPECT_FALSE(storage.exists("scores.ini")) << "answer " << n;
        }
        if (n % 10 == 0 && n <= 90) {
            ++level_fades;
            EXPECT_EQ(gs().current_level, n / 10 + 1);
            EXPECT_TRUE(control("btn_cheat").visible);
        }
        EXPECT_EQ(rt().count("fade_to_ad"), level_fades);
        EXPECT_EQ(rt().first("quiz_computer")->timer_left(0), kFadeCycleDelay);
        EXPECT_EQ(gs().a, 0);
        control("btn_cheat").visible = false;
        // The next question would come from the fade cycle; clear the flashes it leaves.
        rt().remove("thumbs_up");
    }
    EXPECT_EQ(gs().current_score, 550);
    EXPECT_EQ(gs().current_level, 10);
    EXPECT_EQ(gs().stillplaying, 1);
    EXPECT_EQ(gs().numbercorrect, 0);
    EXPECT_TRUE(storage.exists("scores.ini"));
    EXPECT_EQ(game.scores[0], 550);  // entered once, before the counters changed
    EXPECT_EQ(game.scores[1], 0);
    EXPECT_EQ(rt().count("game_end_fade_winner"), 1);
    EXPECT_EQ(rt().count("btn_B") + rt().count("btn_true") + rt().count("btn_false"), 0);
    EXPECT_EQ(rt().count("btn_A"), 1);
    EXPECT_EQ(rt().first("fade_to_ad")->timer_left(0), 15);
}

TEST_F(Judge, TheWinningAnswerShowsFourFlashesAndStartsTheFadeCycle) {
    gs().numbercorrect = 99;
    gs().current_level = 10;
    gs().current_score = 540;
    pose(3);
    answer(3);
    std::vector<std::pair<double, double>> at;
    rt().for_each("thumbs_up", [&](Element& e) { at.emplace_back(e.x, e.y); });
    EXPECT_EQ(at, (std::vector<std::pair<double, double>>{
                      {300, 200}, {450, 200}, {150, 200}, {300, 200}}));
    EXPECT_EQ(rt().first("quiz_computer")->timer_left(0), kFadeCycleDelay);
    EXPECT_EQ(rt().count("white_box"), 1);
    EXPECT_DOUBLE_EQ(control("btn_C").speed, kRevealSpeed);
}

TEST_F(Judge, AWrongAnswerEndsTheGameWithTheScoreBeforeIt) {
    gs().current_score = 16;
    gs().numbercorrect = 12;
    gs().current_level = 2;
    pose(2);
    answer(4);
    EXPECT_EQ(gs().current_score, 16);
    EXPECT_EQ(gs().stillplaying, 1);
    EXPECT_EQ(gs().numbercorrect, 0);
    EXPECT_EQ(game.scores[0], 16);
    EXPECT_EQ(rt().count("thumbs_down"), 1);
    EXPECT_EQ(rt().first("thumbs_down")->x, 300);
    EXPECT_EQ(rt().count("white_box"), 0);
    EXPECT_EQ(rt().count("game_end_fade"), 1);
    EXPECT_EQ(rt().first("quiz_computer")->timer_left(0), -1);  // no fade cycle
    // Only the right answer's control stays, revealing itself.
    for (const char* k : {"btn_A", "btn_C", "btn_D", "btn_true", "btn_false"}) {
        EXPECT_EQ(rt().count(k), 0) << k;
    }
    EXPECT_DOUBLE_EQ(control("btn_B").speed, kRevealSpeed);
}

TEST_F(Judge, AWrongTrueFalseAnswerLeavesOnlyTheRightOneOfThePair) {
    pose(6);
    answer(5);
    EXPECT_EQ(rt().count("btn_false"), 1);
    EXPECT_EQ(rt().count("btn_true"), 0);
    EXPECT_EQ(rt().count("btn_A"), 0);
    EXPECT_DOUBLE_EQ(control("btn_false").speed, kRevealSpeed);
}

TEST_F(Judge, TheLoseStingIsOneOfFiveOrSilenceAtPriorityTen) {
    std::set<std::string> heard;
    int silent = 0;
    for (int i = 0; i < 200; ++i) {
        gs().stillplaying = 0;
        answer(gs().currentanswer + 1);
        const auto played = audio.take();
        ASSERT_LE(played.size(), 1u);
        if (played.empty()) {
            ++silent;
        } else {
            EXPECT_EQ(played[0].priority, 10);
            heard.insert(played[0].name);
        }
    }
    EXPECT_EQ(heard, (std::set<std::string>{"lose1", "lose2", "lose3", "lose4", "lose5"}));
    EXPECT_GT(silent, 10);  // about one in six
    EXPECT_LT(silent, 70);
}

TEST_F(Judge, AfterTheGameHasEndedNothingChanges) {
    pose(1);
    answer(2);
    const GameState before = gs();
    const int fades = rt().count("game_end_fade");
    gs().playeranswer = 1;
    script_check_answer(game);
    EXPECT_EQ(gs().current_score, before.current_score);
    EXPECT_EQ(rt().count("game_end_fade"), fades);
    EXPECT_EQ(rt().count("thumbs_down"), 1);
}

}  // namespace
}  // namespace ht::test
