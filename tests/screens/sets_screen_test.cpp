// The sets screen: every set listed with its count and a switch, one set always on, the choice
// kept in settings.ini; a player's damaged set shown with its problem; pages past six.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "quiz/question_sets.hpp"
#include "screens/flow_fixture.hpp"
#include "screens/sets_view.hpp"

namespace ht::test {
namespace {

struct SetsScreen : Flow {
    // A set file of the player's, in the storage folder's sets/.
    void own_set(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(folder / "sets");
        std::ofstream(folder / "sets" / name, std::ios::binary) << text;
    }
    // The first `n` records of a shipped set, as its file holds them.
    static std::string shipped_records(const std::string& id, int n) {
        std::ifstream in(HT_SOURCE_DIR "/assets/sets/" + id + ".txt", std::ios::binary);
        std::string out, line;
        for (int i = 0; i < 10 * n && std::getline(in, line); ++i) {
            out += line + "\n";
        }
        return out;
    }
    void open_sets() {
        go(screen::kSets);
        steps(20);
    }
    Element& switch_at(int i) { return *rt().nth("set_switch", i); }
    void press_switch(int i) {
        rt().queue_release_to(switch_at(i));
        steps(1);
    }
    std::string settings_file() { return storage.read_text("settings.ini").value_or(""); }
    // The drawn text that starts with `start` (its fill, drawn after its shadow), if any.
    const TextCmd* text_starting(const std::string& start) {
        const TextCmd* out = nullptr;
        for (const TextCmd* t : text_cmds()) {
            if (t->text.starts_with(start)) {
                out = t;
            }
        }
        return out;
    }
};

TEST_F(SetsScreen, ListsEverySetWithItsCountTheBuiltInFirstAndASwitchEach) {
    touch("btn_sets");
    ASSERT_EQ(steps_to_change(30), 15);
    EXPECT_EQ(rt().screen(), "sets");
    steps(20);
    const std::vector<SetListing> sets = list_sets(game);
    ASSERT_GE(sets.size(), 4u);
    EXPECT_EQ(sets[0].id, "builtin");
    EXPECT_EQ(sets[0].count, 227);
    for (const char* id : {"classics", "video-years", "worldwide"}) {
        EXPECT_TRUE(std::any_of(sets.begin(), sets.end(), [&](const SetListing& s) {
            return s.id == id && s.count > 0 && s.problems.empty();
        })) << id;
    }
    ASSERT_EQ(rt().count("set_switch"), static_cast<int>(sets.size()));
    const std::vector<std::string> drawn = texts();
    for (std::size_t i = 0; i < sets.size(); ++i) {
        SCOPED_TRACE(sets[i].id);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), sets[i].title), drawn.end());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), questions_count(sets[i].count)),
                  drawn.end());
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), sets[i].description), drawn.end());
        EXPECT_EQ(switch_at(static_cast<int>(i)).frame, i == 0 ? 1 : 0);
        EXPECT_TRUE(switch_at(static_cast<int>(i)).visible);
    }
    // Rows stand in the listed order, top to bottom.
    for (std::size_t i = 1; i < sets.size(); ++i) {
        EXPECT_LT(switch_at(static_cast<int>(i - 1)).y, switch_at(static_cast<int>(i)).y);
    }
}

TEST_F(SetsScreen, ASwitchTurnsItsSetOnAndOffOneStaysOnAndSettingsKeepTheChoice) {
    open_sets();
    const std::vector<SetListing> sets = list_sets(game);
    const std::string second = sets[1].id;
    press_switch(1);
    EXPECT_EQ(switch_at(1).frame, 1);
    EXPECT_EQ(game.shelf.on, (std::vector<std::string>{"builtin", second}));
    EXPECT_NE(settings_file().find("sets = builtin," + second), std::string::npos)
        << settings_file();
    press_switch(0);
    EXPECT_EQ(switch_at(0).frame, 0);
    EXPECT_NE(settings_file().find("sets = " + second + "\n"), std::string::npos)
        << settings_file();
    // The last one on stays on: its press changes nothing, and its row says why for 2.5 s.
    press_switch(1);
    EXPECT_EQ(switch_at(1).frame, 1);
    EXPECT_NE(text_starting("One set stays on"), nullptr);
    steps(75);
    EXPECT_EQ(text_starting("One set stays on"), nullptr);
    EXPECT_EQ(game.shelf.on, std::vector<std::string>{second});
    EXPECT_NE(settings_file().find("sets = " + second + "\n"), std::string::npos);
    // Coming back shows the choice as it stands.
    go(screen::kMain);
    open_sets();
    EXPECT_EQ(switch_at(0).frame, 0);
    EXPECT_EQ(switch_at(1).frame, 1);
}

TEST_F(SetsScreen, KeysWalkTheSwitchesAndTakeThemAndEscapeGoesBack) {
    open_sets();
    const auto key = [&](const char* name) {
        game.key(name);
        steps(1);
    };
    key("Down");  // shows the focus, on the first set
    EXPECT_EQ(rt().focused(), &switch_at(0));
    key("Down");
    EXPECT_EQ(rt().focused(), &switch_at(1));
    key("Return");
    EXPECT_EQ(switch_at(1).frame, 1);
    key("Space");
    EXPECT_EQ(switch_at(1).frame, 0);
    key("Escape");
    EXPECT_EQ(steps_to_change(20), 15);
    EXPECT_EQ(rt().screen(), "Main");
}

TEST_F(SetsScreen, APlayersDamagedSetShowsItsProblemAndItsSwitchDoesNothing) {
    own_set("bad.txt", "not a record\n\x01\x02 binary\n");
    // Three good records and one with an answer left empty: it plays with a note.
    std::string partly = shipped_records("worldwide", 4);
    partly.replace(partly.find("Werner Krauss"), 13, "");
    own_set("partly.txt", partly);
    open_sets();
    const std::vector<SetListing> sets = list_sets(game);
    const auto at = [&](const std::string& id) {
        return static_cast<int>(std::find_if(sets.begin(), sets.end(),
                                             [&](const SetListing& s) { return s.id == id; }) -
                                sets.begin());
    };
    const int bad = at("bad");
    const int partial = at("partly");
    ASSERT_LT(bad, static_cast<int>(sets.size()));
    ASSERT_LT(partial, static_cast<int>(sets.size()));
    ASSERT_FALSE(sets[static_cast<std::size_t>(bad)].problems.empty());

    // In place of the description: the first problem, in the warning colour.
    const std::string problem = sets[static_cast<std::size_t>(bad)].problems.front();
    const TextCmd* why = text_starting(problem.substr(0, 20));
    ASSERT_NE(why, nullptr) << problem;
    const TextCmd* description = text_starting("The game's own questions");
    ASSERT_NE(description, nullptr);
    EXPECT_NE(why->colors, description->colors);
    EXPECT_EQ(switch_at(bad).frame, 2);
    press_switch(bad);
    EXPECT_EQ(switch_at(bad).frame, 2);
    EXPECT_EQ(game.shelf.on, std::vector<std::string>{"builtin"});
    EXPECT_EQ(settings_file(), "");

    EXPECT_EQ(sets[static_cast<std::size_t>(partial)].count, 3);
    EXPECT_NE(text_starting("1 question skipped"), nullptr);
    press_switch(partial);
    EXPECT_EQ(switch_at(partial).frame, 1);
}

TEST_F(SetsScreen, MoreSetsThanAPageHoldArePagedAndOnlyTheShownPageTakesPresses) {
    const std::string records = shipped_records("classics", 3);
    for (const char* id : {"own-a", "own-b", "own-c", "own-d"}) {
        own_set(std::string(id) + ".txt", records);
    }
    open_sets();
    const int n = rt().count("set_switch");
    ASSERT_EQ(n, 8);
    const auto shown = [&] {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            if (switch_at(i).visible) {
                out.push_back(i);
            }
        }
        return out;
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    press_switch(7);  // on the next page: hidden, so nothing
    EXPECT_EQ(switch_at(7).frame, 0);
    touch("btn_sets_next");
    EXPECT_EQ(shown(), (std::vector<int>{6, 7}));
    EXPECT_DOUBLE_EQ(switch_at(6).y, 57);  // the first row of the page
    press_switch(7);
    EXPECT_EQ(switch_at(7).frame, 1);
    touch("btn_sets_next");  // round to the first page
    EXPECT_EQ(shown(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    touch("btn_sets_prev");
    EXPECT_EQ(shown(), (std::vector<int>{6, 7}));
}

TEST_F(SetsScreen, TheStatisticsNameTheSetsThatAreOn) {
    go(screen::kStats);
    steps(2);
    EXPECT_NE(text_starting("Sets on: The Original Set"), nullptr);
    EXPECT_FALSE(game.shelf.read_done);  // the default reads no set file for it
    EXPECT_EQ(list_sets(game).front().title, kBuiltinSetTitle);
    open_sets();
    press_switch(1);
    const std::string second = list_sets(game)[1].title;
    go(screen::kStats);
    steps(2);
    const TextCmd* line = text_starting("Sets on: The Original Set, ");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(("Sets on: The Original Set, " + second)
                    .starts_with(line->text.substr(0, line->text.size() - 3)))
        << line->text;
}

TEST(SetsView, SkippedRecordsAreShownOnlyForAPlayableSet) {
    SetListing set;
    set.count = 40;
    EXPECT_EQ(skipped_records(set), 0);
    set.skipped = 9;
    EXPECT_EQ(skipped_records(set), 9);
    set.count = 0;  // refused: no note, the problem shows instead
    EXPECT_EQ(skipped_records(set), 0);
    EXPECT_EQ(questions_count(1), "1 question");
    EXPECT_EQ(questions_count(227), "227 questions");
    EXPECT_EQ(set_pages(0, 6), 1);
    EXPECT_EQ(set_pages(6, 6), 1);
    EXPECT_EQ(set_pages(7, 6), 2);
    EXPECT_EQ(set_pages(53, 6), 9);
}

}  // namespace
}  // namespace ht::test
