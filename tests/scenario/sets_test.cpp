// A shipped set chosen by touch on the sets screen through the scripted command line, a game
// played from it alone, its own bank file marked, and the question that ended it reported.
#include <gtest/gtest.h>

#include <sstream>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

bool step_until_shown(Session& s, const std::string& kind) {
    for (int i = 0; i < 60; ++i) {
        const nlohmann::json state = s.state();
        for (const auto& e : state["elements"]) {
            if (e["kind"] == kind && e["visible"] == true) {
                return true;
            }
        }
        s.send("step 5");
    }
    return false;
}

bool step_to_screen(Session& s, const std::string& screen) {
    for (int i = 0; i < 60 && s.state()["screen"] != screen; ++i) {
        s.send("step 5");
    }
    return s.state()["screen"] == screen;
}

bool shows(Session& s, const std::string& text) {
    const nlohmann::json reply = s.ask("texts");
    for (const auto& t : reply["texts"]) {
        if (t["text"] == text) {
            return true;
        }
    }
    return false;
}

// The records of a bank-form file, ten lines each.
std::vector<std::vector<std::string>> records_of(const std::string& text) {
    std::vector<std::vector<std::string>> out;
    std::istringstream in(text);
    std::string line;
    std::vector<std::string> record;
    while (std::getline(in, line)) {
        record.push_back(line);
        if (record.size() == 10) {
            out.push_back(std::move(record));
            record.clear();
        }
    }
    return out;
}

TEST(SetsByTouch, AShippedSetSwitchedOnAloneIsWhatTheGameAsksAndMarks) {
    TempFolder storage;
    Session s(storage.path());
    s.send("step 30");
    touch(s, "btn_sets");
    ASSERT_TRUE(step_to_screen(s, "sets"));
    s.send("step 20");
    ASSERT_TRUE(shows(s, "Classics to 1970"));  // the second row: shipped sets by id
    touch(s, "set_switch", 1);
    touch(s, "set_switch", 0);
    s.state();  // a reply waits for the saves
    EXPECT_NE(file_text(storage.path() / "settings.ini").find("sets = classics\n"),
              std::string::npos);

    touch(s, "btn_mainmenu");
    ASSERT_TRUE(step_to_screen(s, "Main"));
    s.send("step 20");
    touch(s, "btn_start");
    ASSERT_TRUE(step_until_shown(s, "ad_continue_to_game"));
    touch(s, "ad_continue_to_game");
    ASSERT_TRUE(step_to_screen(s, "GAME"));
    s.send("step 40");
    const nlohmann::json game = s.game();
    const std::string line1 = game["questionline1"];

    const auto shipped = records_of(file_text(HT_SOURCE_DIR "/assets/sets/classics.txt"));
    const auto marked = records_of(file_text(storage.path() / "qbank22-classics.txt"));
    ASSERT_EQ(marked.size(), shipped.size());
    int from_set = 0;
    for (const auto& r : shipped) {
        from_set += r[0] == line1 ? 1 : 0;
    }
    EXPECT_EQ(from_set, 1) << line1;
    int used = 0;
    for (const auto& r : marked) {
        used += r[9] == "2" ? 1 : 0;
        if (r[0] == line1) {
            EXPECT_EQ(r[9], "2");
        }
    }
    EXPECT_GE(used, 1);

    // A wrong answer ends it; REPORT on the score screen keeps it and copies it.
    const std::string right = right_control(game);
    const std::string wrong = right == "btn_true"    ? "btn_false"
                              : right == "btn_false" ? "btn_true"
                              : right == "btn_A"     ? "btn_B"
                                                     : "btn_A";
    touch(s, wrong);
    ASSERT_TRUE(step_to_screen(s, "Highscores"));
    ASSERT_TRUE(step_until_shown(s, "btn_report"));
    touch(s, "btn_report");
    s.state();
    const std::string report = file_text(storage.path() / "reports.txt");
    EXPECT_NE(report.find("Set: classics\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Question: " + line1 + "\n"), std::string::npos) << report;
    EXPECT_EQ(s.ask("clipboard")["clipboard"], report);
    EXPECT_EQ(s.quit(), 0);
}

}  // namespace
}  // namespace ht::test
