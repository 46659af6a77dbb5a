// The daily round played by touch through the scripted command line: menu, rules, ten
// questions, the result, sharing it, the statistics screen; and the next day's streak.
#include <gtest/gtest.h>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

const char* const kControls[] = {"", "btn_A", "btn_B", "btn_C", "btn_D", "btn_true", "btn_false"};

std::vector<std::string> texts(Session& s) {
    std::vector<std::string> out;
    const nlohmann::json reply = s.ask("texts");
    for (const auto& t : reply["texts"]) {
        out.push_back(t["text"]);
    }
    return out;
}

bool shows(Session& s, const std::string& text) {
    const auto all = texts(s);
    return std::find(all.begin(), all.end(), text) != all.end();
}

bool step_to_screen(Session& s, const std::string& screen) {
    for (int i = 0; i < 40 && s.state()["screen"] != screen; ++i) {
        s.send("step 5");
    }
    return s.state()["screen"] == screen;
}

struct Round {
    std::vector<std::string> questions;
    std::vector<std::string> result_texts;
    std::string clipboard;
};

// From the menu, by touch: the daily round of `date`, answered right where `pattern` has a 1.
Round play_daily(Session& s, const std::string& date, const std::string& pattern) {
    Round r;
    s.send("set today " + date);
    s.send("step 20");
    touch(s, "btn_daily");
    EXPECT_TRUE(step_to_screen(s, "daily"));
    s.send("step 20");
    touch(s, "btn_play");
    EXPECT_TRUE(step_to_screen(s, "GAME"));
    for (const char answer : pattern) {
        // The answers take touches once the next question is on show (at the opening, once
        // the strip that covers its second draw has gone).
        s.send("step 10");
        nlohmann::json g = s.game();
        for (int i = 0; i < 100 && g["doublescoreprevention"] != 0; ++i) {
            s.send("step 5");
            g = s.game();
        }
        r.questions.push_back(g["questionline1"]);
        const int right = g["currentanswer"];
        const int wrong = right >= 5 ? 11 - right : right % 4 + 1;
        touch(s, kControls[answer == '1' ? right : wrong]);
    }
    EXPECT_TRUE(step_to_screen(s, "daily_result"));
    s.send("step 20");
    r.result_texts = texts(s);
    touch(s, "btn_share");
    r.clipboard = s.ask("clipboard")["clipboard"];
    return r;
}

TEST(DailyRound, PlayedByTouchShownSharedAndCountedTheNextDayToo) {
    TempFolder storage;
    Round first;
    {
        Session s(storage.path(), 3);
        first = play_daily(s, "2026-12-25", "1101111011");
        EXPECT_NE(std::find(first.result_texts.begin(), first.result_texts.end(), "8 / 10"),
                  first.result_texts.end());
        EXPECT_TRUE(shows(s, "Copied: ready to paste"));
        EXPECT_EQ(first.clipboard.rfind("Daily 2026-12-25: 8/10\n", 0), 0u) << first.clipboard;
        EXPECT_EQ(first.clipboard.substr(first.clipboard.size() - 14), "\nHorror Trivia");
        for (const std::string& q : first.questions) {
            EXPECT_EQ(first.clipboard.find(q), std::string::npos);
        }
        // The statistics screen, by touch from the menu.
        touch(s, "btn_mainmenu");
        EXPECT_TRUE(step_to_screen(s, "Main"));
        s.send("step 20");
        touch(s, "btn_stats");
        EXPECT_TRUE(step_to_screen(s, "stats"));
        s.send("step 20");
        const auto t = texts(s);
        const auto after = [&](const std::string& label) {
            const auto it = std::find(t.begin(), t.end(), label);
            // Each text comes with its shadow first: label, label, value, value.
            return it != t.end() && it + 3 < t.end() ? *(it + 3) : std::string("missing");
        };
        EXPECT_EQ(after("Daily rounds"), "1");
        EXPECT_EQ(after("Day streak"), "1");
        EXPECT_EQ(after("Games"), "0");
        EXPECT_TRUE(shows(s, "Missed most"));
        EXPECT_EQ(s.quit(), 0);
    }
    {
        // Another player, another run, the same day: the same ten, in the same order.
        TempFolder other;
        Session s(other.path(), 11);
        const Round again = play_daily(s, "2026-12-25", "0000000000");
        EXPECT_EQ(again.questions, first.questions);
        EXPECT_EQ(s.quit(), 0);
    }
    {
        // The next day: other questions, and a streak of two.
        Session s(storage.path(), 4);
        const Round next = play_daily(s, "2026-12-26", "1111111111");
        EXPECT_NE(next.questions, first.questions);
        const auto& t = next.result_texts;
        EXPECT_NE(std::find(t.begin(), t.end(), "Day streak: 2     Best streak: 2"), t.end());
        EXPECT_EQ(next.clipboard.rfind("Daily 2026-12-26: 10/10\n", 0), 0u);
        // A second round that day is practice: the streak stays, the share says so.
        touch(s, "btn_mainmenu");
        EXPECT_TRUE(step_to_screen(s, "Main"));
        const Round practice = play_daily(s, "2026-12-26", "0000000000");
        EXPECT_EQ(practice.clipboard.rfind("Daily 2026-12-26: 0/10 (practice)\n", 0), 0u);
        const auto& pt = practice.result_texts;
        EXPECT_NE(std::find(pt.begin(), pt.end(), "Day streak: 2     Best streak: 2"), pt.end());
        EXPECT_EQ(s.quit(), 0);
    }
}

TEST(DailyRound, TheLocalDateIsSetOnlyToARealDate) {
    TempFolder storage;
    Session s(storage.path());
    for (const char* bad : {"2026-02-30", "tomorrow", "2026-1-1"}) {
        EXPECT_TRUE(s.ask(std::string("set today ") + bad).contains("error")) << bad;
    }
    EXPECT_EQ(s.ask("clipboard")["clipboard"], "");
    EXPECT_EQ(s.quit(), 1);  // errors were replied
}

}  // namespace
}  // namespace ht::test
