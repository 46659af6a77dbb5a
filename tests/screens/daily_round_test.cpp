// The daily round against the ordinary game, rule by rule, on the real screens; and what the
// statistics keep of a game.
#include "quiz/daily_round.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "bank/question_bank.hpp"
#include "quiz/resets.hpp"
#include "screens/flow_fixture.hpp"

namespace ht::test {
namespace {

namespace fs = std::filesystem;

// Plays the same course of answers once per row of kRows, and each row holds what its mode must
// show at the end. Modes::start pins the day, opens the row's kind of game and leaves it on GAME
// after a few steps; the tests then answer through Flow's touches and compare screens, scores and
// the bank file with the row. The tests on plain Flow follow longer courses: a full daily round,
// an ordinary game left early and one played out, the menu controls and the share text. A new
// question is read only after doublescoreprevention is back at 0.
struct ModeRow {
    const char* name;
    bool daily;
    // After one right answer and then a wrong one:
    bool wrong_ends;          // the game ends there
    const char* after_wrong;  // the screen 200 steps later
    bool bank_marked;         // the bank file took the next draw's mark
    int table_best;           // the table's best entry
    // After ten right answers in a row: the screen reached, and whether the knife is lit there.
    const char* after_ten;
    bool award_lit;
};

const ModeRow kRows[] = {
    // name       daily  ends   after_wrong    marked best  after_ten       award
    {"ordinary", false, true, "Highscores", true, 1, "level_2", true},
    {"daily", true, false, "GAME", false, 0, "daily_result", false},
};

struct Modes : Flow, ::testing::WithParamInterface<ModeRow> {
    void start() {
        // The day is fixed so that the round does not depend on the date the test runs;
        // set_field's result must test false for the game to go on.
        ASSERT_FALSE(game.set_field("today", "2026-12-25"));
        if (GetParam().daily) {
            start_daily_round(game);
        } else {
            reset_for_new_game(game);
            start_ordinary_game(game);
        }
        go("GAME");
        steps(10);
    }
    // A bank file that is not there reads as empty text, so a comparison before and after also
    // notices the file being created.
    std::string bank_file() { return storage.read_text(kBankFileName).value_or(""); }
};

TEST_P(Modes, AWrongAnswerEndsOnlyTheOrdinaryGameAndOnlyItMarksAndEnters) {
    const ModeRow& row = GetParam();
    start();
    // Taken after the opening steps, so a difference found later comes from what the first answer
    // and the next draw did, not from starting the game.
    const std::string opening = bank_file();
    answer(true);
    // The next question is on show; its draw has marked the bank, or not.
    ASSERT_TRUE(step_until(200, [&] { return gs().doublescoreprevention == 0; }));
    EXPECT_EQ(bank_file() != opening, row.bank_marked);
    steps(100);
    answer(false);
    EXPECT_EQ(gs().stillplaying == 1, row.wrong_ends);
    steps(200);
    EXPECT_EQ(rt().screen(), row.after_wrong);
    EXPECT_EQ(game.scores[0], row.table_best);
}

TEST_P(Modes, TenRightAnswersMakeALevelOnlyInTheOrdinaryGame) {
    const ModeRow& row = GetParam();
    start();
    for (int i = 0; i < 10; ++i) {
        answer(true);
    }
    // steps_to_change gives -1 when the screen stays, so a result above 0 means that the tenth
    // answer led away from GAME within 100 steps.
    ASSERT_GT(steps_to_change(100), 0);
    EXPECT_EQ(rt().screen(), row.after_ten);
    steps(2);
    // A screen without the knife is accepted only for a row that expects it unlit; if the ordinary
    // game's level screen lost it, the else branch would fail.
    if (rt().count("award_knife") > 0) {
        EXPECT_EQ(rt().first("award_knife")->frame == 1, row.award_lit);
    } else {
        EXPECT_FALSE(row.award_lit);
    }
    // Ten right answers alone enter nothing in the table: the current score is 10 in both modes,
    // while the best entry is still 0.
    EXPECT_EQ(game.scores[0], 0);
    EXPECT_EQ(gs().current_score, 10);
}

INSTANTIATE_TEST_SUITE_P(Rules, Modes, ::testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// The right column: the ordinary game's level, or the round's own progress with a mark for
// each question answered.
TEST_P(Modes, TheRightColumnShowsTheLevelOrTheRoundsProgress) {
    const ModeRow& row = GetParam();
    start();
    const int mark = rt().sprites().find("spr_mark").value_or(-1);
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(q);
        ASSERT_TRUE(step_until(200, [&] { return gs().doublescoreprevention == 0; }));
        steps(1);
        const std::vector<std::string> shown = texts();
        const auto has = [&](const std::string& t) {
            return std::find(shown.begin(), shown.end(), t) != shown.end();
        };
        EXPECT_EQ(has("DAILY"), row.daily);
        EXPECT_EQ(has(std::to_string(q + 1) + "/10"), row.daily);
        EXPECT_EQ(has("V"), !row.daily);  // the vertical LEVEL
        for (const char* kind : {"level_badge", "level_meter", "right_counter"}) {
            EXPECT_EQ(rt().first(kind)->visible, !row.daily) << kind;
        }
        const auto marks = std::count_if(rt().draw_list().cmds.begin(), rt().draw_list().cmds.end(),
                                         [&](const DrawCmd& c) {
                                             const auto* sc = std::get_if<SpriteCmd>(&c);
                                             return sc != nullptr && sc->sprite == mark;
                                         });
        EXPECT_EQ(marks, row.daily ? q : 0);
        answer(q != 1 || !row.daily);  // a wrong one would end the ordinary game
    }
}

TEST_F(Flow, TheDailyRoundPlaysTheDaysTenInOrderAndItsCheatOnce) {
    ASSERT_FALSE(game.set_field("today", "2026-12-25"));
    start_daily_round(game);
    // A copy, because the second start_daily_round below works on game.daily again and its
    // questions are compared with these.
    const std::vector<QuestionRecord> picks = game.daily.questions;
    ASSERT_EQ(picks.size(), 10u);
    go("GAME");
    steps(10);
    touch("btn_cheat");
    EXPECT_FALSE(rt().first("btn_cheat")->visible);
    for (std::size_t i = 0; i < picks.size(); ++i) {
        ASSERT_TRUE(step_until(200, [&] { return gs().doublescoreprevention == 0; }));
        EXPECT_EQ(gs().questionline1, picks[i][0]) << i;
        // Wrong at 0, 3, 6 and 9 and right at the other six, which gives the marks and the score
        // of 6 checked below.
        answer(i % 3 != 0);
        EXPECT_FALSE(rt().first("btn_cheat")->visible);
    }
    ASSERT_GT(steps_to_change(100), 0);
    EXPECT_EQ(rt().screen(), "daily_result");
    EXPECT_EQ(game.daily.marks,
              (std::vector<bool>{false, true, true, false, true, true, false, true, true, false}));
    EXPECT_EQ(game.stats.daily.games, 1);
    EXPECT_EQ(game.stats.ordinary.games, 0);
    ASSERT_EQ(game.stats.games.size(), 1u);
    EXPECT_EQ(game.stats.games[0].score, 6);
    EXPECT_EQ(game.stats.games[0].cheats, 1);
    EXPECT_EQ(game.daily.streak, 1);
    // A second round the same day is practice, and leaves the day's score as it was.
    start_daily_round(game);
    EXPECT_TRUE(game.daily.practice);
    EXPECT_EQ(game.daily.questions, picks);
}

TEST_F(Flow, AnOrdinaryGameIsRecordedAtItsEndAndNotBefore) {
    touch("btn_start");
    ASSERT_GT(steps_to_change(30), 0);
    ASSERT_TRUE(step_until(100, [&] { return rt().first("ad_continue_to_game")->visible; }));
    touch("ad_continue_to_game");
    answer(true);
    answer(true);
    go("Main");
    // Two right answers and then a jump to the menu: the game never reached its end, so neither
    // the file nor the totals may know of it.
    EXPECT_FALSE(fs::exists(folder / "stats.json"));
    EXPECT_EQ(game.stats.ordinary.games, 0);

    touch("btn_start");
    ASSERT_GT(steps_to_change(30), 0);
    ASSERT_TRUE(step_until(100, [&] { return rt().first("ad_continue_to_game")->visible; }));
    touch("ad_continue_to_game");
    answer(true);
    answer(true);
    answer(false);
    ASSERT_TRUE(fs::exists(folder / "stats.json"));
    const ModeTotals& t = game.stats.ordinary;
    // Only the second game counts. Its two right answers and one wrong make 3 answered, with a
    // best score and a longest run of 2; the two answers of the game left early would show up here
    // as 5 answered.
    EXPECT_EQ(t.games, 1);
    EXPECT_EQ(t.best, 2);
    EXPECT_EQ(t.answered, 3);
    EXPECT_EQ(t.longest_run, 2);
    EXPECT_EQ(t.levels[0], 1);
    EXPECT_EQ(game.stats.questions.size(), 3u);
    ASSERT_EQ(game.stats.games.size(), 1u);
    EXPECT_FALSE(game.stats.games[0].won);
    EXPECT_EQ(game.stats.games[0].right, 2);
}

TEST_F(Flow, TheNewMenuControlsLeadToTheirScreensAndBack) {
    for (const char* control : {"btn_stats", "btn_daily"}) {
        go("Main");
        const Box b = rt().box(*rt().first(control));
        EXPECT_GE(b.w, 48);
        EXPECT_GE(b.h, 48);
        EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.x + b.w <= 800 && b.y + b.h <= 480);
        touch(control);
        // touch runs one step before the count starts, while game.key below runs none; 15 here and
        // 16 there are the same delay.
        ASSERT_EQ(steps_to_change(30), 15);
        EXPECT_EQ(rt().screen(), control == std::string("btn_stats") ? "stats" : "daily");
        game.key("Escape");
        ASSERT_EQ(steps_to_change(30), 16);
        EXPECT_EQ(rt().screen(), "Main");
    }
}

}  // namespace
}  // namespace ht::test

namespace ht::test {
namespace {

TEST_F(Flow, TheScoreScreensShareControlCopiesTheResultAndSaysSoForAMoment) {
    gs().current_score = 150;
    gs().current_level = 6;
    go("Highscores");
    steps(20);
    touch("btn_share");
    EXPECT_EQ(clipboard.last(),
              "Horror Trivia: I scored 150 and reached level 6. Better than your friend scores!");
    steps(1);
    const auto shown = [&] {
        const auto t = texts();
        return std::find(t.begin(), t.end(), "Copied: ready to paste") != t.end();
    };
    EXPECT_TRUE(shown());
    // The note stands on a panel of its own, as wide as the control, under the note's text.
    const Box control = rt().box(*rt().first("btn_share"));
    const TextCmd* note = nullptr;
    for (const TextCmd* t : text_cmds()) {
        note = t->text == "Copied: ready to paste" ? t : note;
    }
    ASSERT_NE(note, nullptr);
    const bool panel = std::any_of(
        rt().draw_list().cmds.begin(), rt().draw_list().cmds.end(), [&](const DrawCmd& c) {
            const auto* r = std::get_if<RectCmd>(&c);
            return r != nullptr && r->x == control.x && r->w == control.w && r->y < note->y &&
                   r->y + r->h > note->y + 14 && r->y + r->h <= control.y;
        });
    EXPECT_TRUE(panel);
    steps(80);
    EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace ht::test
