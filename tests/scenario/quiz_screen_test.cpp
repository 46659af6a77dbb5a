// The quiz screen through the scripted command line, headless, on a small bank file.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

const char* const kControls[] = {"", "btn_A", "btn_B", "btn_C", "btn_D", "btn_true", "btn_false"};

// Forty multiple-choice questions, ten lines each.
void write_bank(const std::filesystem::path& storage) {
    std::ofstream out(storage / "qbank22.txt", std::ios::binary);
    for (int i = 0; i < 40; ++i) {
        out << "Question " << i << "\n \n \nright " << i << "\nb\nc\nd\n1\n1\n1\n";
    }
}

struct QuizScenario : ::testing::Test {
    QuizScenario() : storage(), session((write_bank(storage.path()), storage.path())) {
        session.send("goto GAME");
        session.send("step");
    }
    nlohmann::json element(const std::string& kind) {
        const nlohmann::json state = session.state();
        for (const auto& e : state["elements"]) {
            if (e["kind"] == kind) {
                return e;
            }
        }
        return nullptr;
    }
    void answer_right() {
        const int code = session.game()["currentanswer"];
        session.send(std::string("release ") + kControls[code]);
        session.send("step");
    }
    TempFolder storage;
    Session session;
};

TEST_F(QuizScenario, TheOpeningMarksTwoQuestionsAndRestsOnAnEarlyBackground) {
    EXPECT_EQ(session.game()["numberofusedquestions"], 1);
    session.send("step 3");
    EXPECT_EQ(session.game()["numberofusedquestions"], 2);
    session.send("step 30");
    EXPECT_LE(element("game_background")["frame"].get<double>(), 6);
    EXPECT_EQ(element("bg_fade")["speed"], 0.0);
    EXPECT_EQ(element("btn_cheat")["visible"], true);
}

TEST_F(QuizScenario, TheFadeCycleTickTableHoldsStepForStep) {
    session.send("step 40");
    answer_right();  // step 0
    const int used = session.game()["numberofusedquestions"];
    const std::pair<int, double> ticks[] = {{29, 1.0}, {30, 0.9}, {57, 0.0},
                                            {59, 0.0}, {60, 0.0}, {90, 1.0}};
    int at = 0;
    for (const auto& [step, opacity] : ticks) {
        session.send("step " + std::to_string(step - at));
        at = step;
        const auto game = session.game();
        EXPECT_NEAR(game["alphafadevalue"].get<double>(), opacity, 1e-5) << "step " << step;
        EXPECT_EQ(game["numberofusedquestions"], used + (step >= 60 ? 1 : 0)) << "step " << step;
    }
    session.send("step 3");  // step 93: the controller's timers are off
    EXPECT_EQ(element("quiz_computer")["timers"], (nlohmann::json{-1, -1}));
    EXPECT_EQ(session.quit(), 0);
}

TEST_F(QuizScenario, TheTextsOfOneFrameAreSevenLinesInFiveCopies) {
    session.send("step 40");
    const auto texts = session.ask("texts")["texts"];
    ASSERT_GE(texts.size(), 35u);
    const int shifts[5][2] = {{2, 2}, {-2, -2}, {-2, 2}, {2, -2}, {0, 0}};
    const auto game = session.game();
    const std::string lines[] = {
        game["questionline1"], game["questionline2"], game["questionline3"], game["answer_A"],
        game["answer_B"],      game["answer_C"],      game["answer_D"]};
    for (int pass = 0; pass < 5; ++pass) {
        const std::string color = pass < 4 ? "#ffffff" : "#ff0000";
        for (int i = 0; i < 7; ++i) {
            const auto& t = texts[static_cast<std::size_t>(pass * 7 + i)];
            EXPECT_EQ(t["text"], lines[i]);
            EXPECT_EQ(t["x"], 325 + shifts[pass][0]);
            EXPECT_EQ(t["y"], 10 + 40 * i + shifts[pass][1]);
            EXPECT_EQ(t["align"], "center");
            EXPECT_EQ(t["font"], "font_bobcat");
            EXPECT_EQ(t["colors"], (nlohmann::json{color, color, color, color}));
        }
    }
    // LEVEL down the right edge and SCORE with the bright gradient.
    const nlohmann::json bright{"#0000ff", "#ffffff", "#ffff00", "#ff0000"};
    bool saw_score = false;
    for (const auto& t : texts) {
        if (t["text"] == "SCORE") {
            saw_score = true;
            EXPECT_EQ(t["x"], 316);
            EXPECT_EQ(t["y"], 315);
            EXPECT_EQ(t["colors"], bright);
        }
    }
    EXPECT_TRUE(saw_score);
}

TEST_F(QuizScenario, BadgeAndMeterFramesFollowTheState) {
    const std::tuple<int, int, double, double> cases[] = {
        {1, 0, 0, 0}, {10, 9, 9, 9}, {2, 10, 1, 0}, {10, 99, 9, 9}, {10, 100, 9, 0}};
    for (const auto& [level, correct, badge, meter] : cases) {
        session.send("set current_level " + std::to_string(level));
        session.send("set numbercorrect " + std::to_string(correct));
        session.send("step");
        EXPECT_EQ(element("level_badge")["frame"], badge) << level;
        EXPECT_EQ(element("level_meter")["frame"], meter) << correct;
    }
}

TEST_F(QuizScenario, AFlashGoesAfter24StepsAndADropHandsOnAbove) {
    session.send("step 40");
    answer_right();
    session.send("step 23");
    EXPECT_FALSE(element("thumbs_up").is_null());
    session.send("step 1");  // 24 steps after the flash was made
    EXPECT_TRUE(element("thumbs_up").is_null());
    // The first drop came with the screen at the end of step 1; its successor comes 120 later.
    const int now = session.state()["step"];
    session.send("step " + std::to_string(121 - now));
    int drops = 0;
    const nlohmann::json state = session.state();
    for (const auto& e : state["elements"]) {
        if (e["kind"] == "blood_drop") {
            ++drops;
            EXPECT_NEAR(e["y"].get<double>(), -150 + 0.4, 1e-9);
        }
    }
    EXPECT_EQ(drops, 1);
}

}  // namespace
}  // namespace ht::test
