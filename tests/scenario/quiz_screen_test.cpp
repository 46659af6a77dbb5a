// The quiz screen through the scripted command line, headless, on a small bank file.
#include <gtest/gtest.h>

#include <fstream>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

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
    TempFolder storage;
    Session session;
};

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

}  // namespace
}  // namespace ht::test
