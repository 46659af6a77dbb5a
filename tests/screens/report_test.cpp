// REPORT on the score screen after a game lost and under each missed mark of the daily result:
// the report lands in reports.txt and on the clipboard, and the control says so for 2.5 s.
#include <gtest/gtest.h>

#include <algorithm>

#include "quiz/daily_round.hpp"
#include "quiz/question_report.hpp"
#include "quiz/resets.hpp"
#include "screens/flow_fixture.hpp"

namespace ht::test {
namespace {

struct Report : Flow {
    std::string reports() { return storage.read_text(kReportsFileName).value_or(""); }
    bool drawn(const std::string& text) {
        const std::vector<std::string> all = texts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    void press_report(int i) {
        rt().queue_release_to(*rt().nth("btn_report", i));
        steps(1);
    }
    // An ordinary game to its end on the score screen: `right` answers, then a wrong one.
    void lose_after(int right) {
        reset_for_new_game(game);
        start_ordinary_game(game);
        go("GAME");
        for (int i = 0; i < right; ++i) {
            answer(true);
            steps(70);
        }
        answer(false);
        missed_line = gs().questionline1;
        ASSERT_TRUE(step_until(200, [&] { return rt().screen() == "Highscores"; }));
        steps(2);
    }
    std::string missed_line;
};

TEST_F(Report, TheScoreScreenReportsTheQuestionThatEndedTheGameOnce) {
    lose_after(1);
    Element& report = *rt().first("btn_report");
    ASSERT_TRUE(report.visible);
    EXPECT_EQ(report.sprite(), "btn_report");
    press_report(0);
    const std::string text = reports();
    EXPECT_TRUE(text.starts_with("Question report, " + format_date(game.today()) +
                                 ", Horror Trivia " HT_VERSION "\n"))
        << text;
    EXPECT_NE(text.find("Set: builtin\n"), std::string::npos);
    EXPECT_NE(text.find("Question: " + missed_line + "\n"), std::string::npos);
    EXPECT_NE(text.find("  <- the game's right answer\n"), std::string::npos);
    EXPECT_NE(text.find("Answer given: "), std::string::npos);
    EXPECT_EQ(clipboard.last(), text);
    EXPECT_TRUE(drawn("Report copied,"));
    EXPECT_TRUE(drawn("saved in reports.txt"));
    steps(74);  // 2.5 s in all
    EXPECT_TRUE(drawn("Report copied,"));
    steps(1);
    EXPECT_FALSE(drawn("Report copied,"));
    // A second press keeps no second copy.
    press_report(0);
    EXPECT_EQ(reports(), text);
    EXPECT_TRUE(drawn("Reported already:"));

    // Another lost game adds its report after the first.
    go("Main");
    lose_after(0);
    press_report(0);
    EXPECT_TRUE(reports().starts_with(text + "\nQuestion report, ")) << reports();
}

TEST_F(Report, NoReportAfterAWinOrOnTheScoresFromTheMenu) {
    lose_after(0);
    ASSERT_TRUE(rt().first("btn_report")->visible);
    go("Main");
    touch("btn_highscores");
    ASSERT_TRUE(step_until(30, [&] { return rt().screen() == "Highscores"; }));
    steps(1);
    EXPECT_FALSE(rt().first("btn_report")->visible);
    press_report(0);
    EXPECT_FALSE(storage.exists(kReportsFileName));
    EXPECT_EQ(clipboard.last(), "");

    start_ordinary_game(game);  // a won game leaves nothing to report
    go("Highscores");
    EXPECT_FALSE(rt().first("btn_report")->visible);
}

TEST_F(Report, TheDailyResultHasAReportUnderEachMissedMarkInTheirOrder) {
    ASSERT_FALSE(game.set_field("today", "2026-12-25"));
    start_daily_round(game);
    go("GAME");
    std::vector<std::string> missed;
    for (int i = 0; i < 10; ++i) {
        const bool right = i != 2 && i != 7;
        answer(right);
        if (!right) {
            missed.push_back(gs().questionline1);
        }
        steps(70);
    }
    ASSERT_TRUE(step_until(300, [&] { return rt().screen() == "daily_result"; }));
    steps(2);
    ASSERT_EQ(rt().count("btn_report"), 2);
    // Under the third and the eighth marks, left to right.
    EXPECT_LT(rt().nth("btn_report", 0)->x, rt().nth("btn_report", 1)->x);
    EXPECT_EQ(rt().nth("btn_report", 0)->label(), "Report question 3");
    EXPECT_EQ(rt().nth("btn_report", 1)->label(), "Report question 8");
    press_report(1);
    EXPECT_NE(reports().find("Question: " + missed[1] + "\n"), std::string::npos);
    EXPECT_EQ(reports().find("Question: " + missed[0] + "\n"), std::string::npos);
    // The day's picks come from every shipped set: the report names the one of that question.
    ASSERT_EQ(game.daily.question_sets.size(), 10u);
    EXPECT_NE(reports().find("Set: " + game.daily.question_sets[7] + "\n"), std::string::npos);
    EXPECT_EQ(clipboard.last(), reports());
    EXPECT_TRUE(drawn("Report copied, saved in reports.txt"));
    EXPECT_EQ(rt().nth("btn_report", 1)->label(), "Report question 8: reported");
    press_report(0);
    EXPECT_NE(reports().find("Question: " + missed[0] + "\n"), std::string::npos);
    // One note at a time in their shared place.
    const std::vector<std::string> all = texts();
    EXPECT_EQ(std::count(all.begin(), all.end(), "Report copied, saved in reports.txt"), 2);
}

}  // namespace
}  // namespace ht::test
