// What a screen reader hears and the buttons it gets, and a game played through those alone.
#include "screens/narrator.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quiz/daily_round.hpp"
#include "quiz/question_sets.hpp"
#include "screens/flow_fixture.hpp"

namespace ht::test {
namespace {

struct Narration : Flow {
    RecordingAnnouncer heard;
    Narrator narrator{game, heard};

    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const ControlButton& b : heard.controls()) {
            out.push_back(b.label);
        }
        return out;
    }
    // Presses the button whose label starts with `label`, as the page does; false when none.
    bool press(const std::string& label) {
        for (const ControlButton& b : heard.controls()) {
            if (b.label.starts_with(label)) {
                press_control(game, b.kind, b.index);
                steps(1);
                return true;
            }
        }
        return false;
    }
    bool wait_for_button(const std::string& label, int max_steps = 400) {
        return step_until(max_steps, [&] {
            for (const ControlButton& b : heard.controls()) {
                if (b.label.starts_with(label)) {
                    return true;
                }
            }
            return false;
        });
    }
    // Steps until a line starting with `start` is said; all lines said meanwhile.
    std::vector<std::string> hear(const std::string& start, int max_steps = 400) {
        std::vector<std::string> all;
        step_until(max_steps, [&] {
            for (std::string& l : heard.take()) {
                all.push_back(std::move(l));
            }
            return !all.empty() && all.back().starts_with(start);
        });
        return all;
    }
    // The label of the right answer's button, as shown.
    std::string right_label() {
        const int code = gs().currentanswer;
        return code == 5   ? "True"
               : code == 6 ? "False"
                           : std::string(1, char('A' + code - 1)) + ":";
    }
    std::string wrong_label() {
        const int code = gs().currentanswer;
        return code == 5   ? "False"
               : code == 6 ? "True"
                           : std::string(1, char('A' + code % 4)) + ":";
    }
};

TEST_F(Narration, TheMenuIsNamedAndItsButtonsFollowTheFocusOrder) {
    steps(1);
    EXPECT_EQ(heard.take(), std::vector<std::string>{"Horror Trivia. Main menu."});
    EXPECT_EQ(labels(), (std::vector<std::string>{"Daily round", "Start", "Statistics",
                                                  "Question sets", "High scores", "Help", "Website",
                                                  "Exit", "Music: on", "Sound effects: on"}));
    ASSERT_TRUE(press("Music"));
    EXPECT_EQ(labels()[8], "Music: off");
}

// The sets screen names the sets on; each switch's button says its set, its count and its
// state, and follows a press at once.
TEST_F(Narration, TheSetsScreenTellsWhichSetsAreOnAndEachSwitchItsState) {
    go("sets");
    steps(1);
    const std::vector<std::string> said = heard.take();
    ASSERT_FALSE(said.empty());
    const std::size_t sets = list_sets(game).size();
    EXPECT_TRUE(said.back().starts_with("Question sets: " + std::to_string(sets) +
                                        ". On: The Original Set."))
        << said.back();
    const std::vector<std::string> buttons = labels();
    ASSERT_EQ(buttons.size(), sets + 1);
    EXPECT_EQ(buttons[0], "The Original Set, 227 questions: on");
    EXPECT_TRUE(buttons[1].starts_with("Classics to 1970, ")) << buttons[1];
    EXPECT_TRUE(buttons[1].ends_with(": off"));
    EXPECT_EQ(buttons.back(), "Main menu");
    ASSERT_TRUE(press("Classics to 1970"));
    EXPECT_TRUE(labels()[1].ends_with(": on"));
    ASSERT_TRUE(press("The Original Set"));
    EXPECT_EQ(labels()[0], "The Original Set, 227 questions: off");
}

// The daily round is told by its own rules: a wrong answer goes on, questions count every
// answer, the last one ends the round.
TEST_F(Narration, TheDailyRoundIsToldByItsOwnRules) {
    ASSERT_FALSE(game.set_field("today", "2026-12-25"));
    start_daily_round(game);
    go("GAME");
    ASSERT_FALSE(hear("Question 1:").empty());
    ASSERT_TRUE(press(wrong_label()));
    const std::string wrong = hear("Wrong.", 2).back();
    EXPECT_TRUE(wrong.ends_with(". Score 0.")) << wrong;
    ASSERT_FALSE(hear("Question 2:").empty());
    for (int i = 2; i <= 10; ++i) {
        if (i > 2) {
            ASSERT_FALSE(hear("Question " + std::to_string(i) + ":").empty()) << i;
        }
        ASSERT_TRUE(press(right_label()));
    }
    EXPECT_EQ(hear("Right!", 2).back(), "Right! Round over: 9 of 10.");
    EXPECT_EQ(hear("Daily round result").back(),
              "Daily round result: 9 of 10. Day streak 1, best streak 1.");
}

TEST_F(Narration, AQuestionIsToldOnceWithItsAnswersThenTheResult) {
    go("GAME");
    std::vector<std::string> lines = hear("Question 1:");
    ASSERT_FALSE(lines.empty());
    const std::string question = lines.back();
    EXPECT_NE(question.find(gs().questionline1), std::string::npos) << question;
    if (gs().currentanswer <= 4) {
        EXPECT_NE(question.find(gs().answer_D), std::string::npos) << question;
    } else {
        EXPECT_NE(question.find("True or false?"), std::string::npos) << question;
    }
    steps(30);
    EXPECT_TRUE(heard.take().empty()) << "the question was told again";

    ASSERT_TRUE(press(right_label()));
    EXPECT_EQ(hear("Right!", 2).back(), "Right! Score 1.");
    lines = hear("Question 2:");
    ASSERT_FALSE(lines.empty());
    const int code = gs().currentanswer;
    const std::string answer = code == 5   ? "True"
                               : code == 6 ? "False"
                                           : (code == 1   ? gs().answer_A
                                              : code == 2 ? gs().answer_B
                                              : code == 3 ? gs().answer_C
                                                          : gs().answer_D);
    ASSERT_TRUE(press(wrong_label()));
    EXPECT_EQ(hear("Wrong.", 2).back(),
              "Wrong. The answer was " + answer + ". Game over with a score of 1.");
}

TEST_F(Narration, AHiddenControlsButtonTakesNothing) {
    go("GAME");
    ASSERT_TRUE(
        step_until(100, [&] { return gs().currentanswer != 0 && gs().alphafadevalue >= 1; }));
    steps(5);
    pose(5);  // true/false: A to D hidden
    press_control(game, "btn_A", 0);
    steps(1);
    EXPECT_EQ(gs().playeranswer, 0);
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"Cheat: show the right answer", "True", "False"}));
}

TEST_F(Narration, AWholeGameThroughTheButtonsAlone) {
    steps(1);
    heard.take();
    ASSERT_TRUE(press("Start"));
    ASSERT_TRUE(wait_for_button("Continue"));
    EXPECT_NE(heard.take().front().find("Level 1."), std::string::npos);
    ASSERT_TRUE(press("Continue"));
    for (int i = 0; i < 3; ++i) {
        hear("Question " + std::to_string(i + 1) + ":");
        ASSERT_TRUE(press(right_label())) << i;
    }
    hear("Question 4:");
    ASSERT_TRUE(press(wrong_label()));
    ASSERT_TRUE(wait_for_button("Main menu"));
    EXPECT_EQ(rt().screen(), "Highscores");
    EXPECT_EQ(game.scores[0], 3);
    const std::vector<std::string> lines = heard.take();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.starts_with("High scores. Your score: 3.");
    }));
    ASSERT_TRUE(press("Main menu"));
    ASSERT_TRUE(step_until(30, [&] { return rt().screen() == "Main"; }));
}

}  // namespace
}  // namespace ht::test
