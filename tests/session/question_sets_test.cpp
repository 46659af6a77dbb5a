// Question sets in a whole session: the shipped sets, draws across the sets on, a player's own
// set with faults, and the daily round's pool.
#include "quiz/question_sets.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "quiz/daily_round.hpp"
#include "session/session.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {
namespace {

namespace fs = std::filesystem;

Session::Options options_in(const fs::path& folder, std::ostream& log) {
    Session::Options o;
    o.storage = folder;
    o.assets = HT_SOURCE_DIR "/assets";
    o.seed = 1;
    o.sprites = &real_sprites();
    o.log = &log;
    return o;
}

std::string file_text(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records and used marks of a bank file, which must be whole ten-line records.
struct BankFile {
    int records = 0;
    int used = 0;
};
BankFile bank_file(const fs::path& p) {
    std::istringstream in(file_text(p));
    BankFile f;
    int n = 0;
    for (std::string line; std::getline(in, line); ++n) {
        if (n % 10 == 9) {
            ++f.records;
            EXPECT_TRUE(line == "1" || line == "2") << p << " line " << n + 1;
            f.used += line == "2" ? 1 : 0;
        }
    }
    EXPECT_EQ(n % 10, 0) << p;
    return f;
}

// Opens the quiz `visits` times (each opening draws twice).
void play_openings(Session& s, int visits) {
    for (int i = 0; i < visits; ++i) {
        s.command("goto GAME");
        s.command("step 5");
        s.command("goto Main");
        s.command("step 2");
    }
}

TEST(QuestionSets, TheShippedSetsAreListedAfterTheBuiltInWithTheirCounts) {
    TempFolder folder("ht-sets");
    std::ostringstream log;
    Session s(options_in(folder.path(), log));
    const auto sets = list_sets(s.game());
    ASSERT_EQ(sets.size(), 4u);
    EXPECT_EQ(sets[0].id, "builtin");
    EXPECT_TRUE(sets[0].on);
    const std::pair<const char*, int> shipped[] = {
        {"classics", 182}, {"video-years", 291}, {"worldwide", 299}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sets[i + 1].id, shipped[i].first);
        EXPECT_EQ(sets[i + 1].count, shipped[i].second);
        EXPECT_FALSE(sets[i + 1].on);
        EXPECT_TRUE(sets[i + 1].problems.empty());
        EXPECT_FALSE(sets[i + 1].title.empty());
    }
    EXPECT_EQ(log.str(), "");
}

TEST(QuestionSets, DrawsComeOnlyFromTheSetsOnEachMarkedInItsOwnBankFile) {
    const struct {
        const char* sets;
        bool builtin_drawn;
        bool classics_drawn;
    } kCases[] = {
        {"builtin,classics", true, true},
        {"classics", false, true},
        {"classics, builtin", true, true},  // the listed order, whatever the file's
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sets);
        TempFolder folder("ht-sets");
        std::ofstream(folder.path() / "settings.ini") << "[settings]\nsets = " << c.sets << "\n";
        std::ostringstream log;
        Session s(options_in(folder.path(), log));
        play_openings(s, 40);
        const BankFile builtin = bank_file(folder.path() / "qbank22.txt");
        const BankFile classics = bank_file(folder.path() / "qbank22-classics.txt");
        EXPECT_EQ(builtin.records, 227);
        EXPECT_EQ(classics.records, 182);
        EXPECT_EQ(builtin.used > 0, c.builtin_drawn);
        EXPECT_EQ(classics.used > 0, c.classics_drawn);
        EXPECT_EQ(builtin.used + classics.used, 80);
        EXPECT_FALSE(fs::exists(folder.path() / "qbank22-worldwide.txt"));
        EXPECT_EQ(log.str(), "");
    }
}

TEST(QuestionSets, ASwitchKeepsOneSetOnAndSavesTheChoiceWithTheFilesOtherLines) {
    TempFolder folder("ht-sets");
    std::ofstream(folder.path() / "settings.ini") << "[settings]\nmusic = 0\n";
    std::ostringstream log;
    Session s(options_in(folder.path(), log));
    Game& g = s.game();
    EXPECT_FALSE(switch_set(g, "builtin", false));  // the last one on
    EXPECT_FALSE(switch_set(g, "no-such-set", true));
    EXPECT_TRUE(switch_set(g, "worldwide", true));
    EXPECT_TRUE(switch_set(g, "builtin", false));
    EXPECT_FALSE(switch_set(g, "worldwide", false));
    EXPECT_EQ(file_text(folder.path() / "settings.ini"),
              "[settings]\nmusic = 0\nsets = worldwide\n");
    Session again(options_in(folder.path(), log));
    const auto sets = list_sets(again.game());
    EXPECT_FALSE(sets[0].on);
    EXPECT_TRUE(sets[3].on);
}

TEST(QuestionSets, APlayersOwnSetPlaysItsSoundRecordsAndNamesTheRestOnce) {
    TempFolder folder("ht-sets");
    fs::create_directory(folder.path() / "sets");
    std::string good;
    for (int i = 0; i < 8; ++i) {
        good += "Which of these is question " + std::to_string(i) +
                "?\n \n \nThis one\nThat one\nNone\nAll\n1\n1\n1\n";
    }
    const std::string too_long = std::string(50, 'q') + "\n \n \nA\nB\nC\nD\n1\n1\n1\n";
    std::ofstream(folder.path() / "sets" / "mine.txt") << good << too_long;
    std::ofstream(folder.path() / "sets" / "mine.ini") << "[set]\ntitle = My Own\n";
    std::ofstream(folder.path() / "sets" / "junk.txt") << std::string(
        "\x7f"
        "ELF\x01\x02\x03",
        7);
    std::ofstream(folder.path() / "sets" / "classics.txt") << good;  // a shipped set's name
    std::ofstream(folder.path() / "sets" / "Not A Set.txt") << good;
    std::ofstream(folder.path() / "settings.ini") << "[settings]\nsets = mine,junk\n";
    std::ostringstream log;
    Session s(options_in(folder.path(), log));
    play_openings(s, 2);
    const BankFile mine = bank_file(folder.path() / "qbank22-mine.txt");
    EXPECT_EQ(mine.records, 8);
    EXPECT_EQ(mine.used, 4);
    const std::string said = log.str();
    EXPECT_NE(said.find("sets/mine.txt:81: record 9"), std::string::npos) << said;
    EXPECT_NE(said.find("sets/junk.txt"), std::string::npos) << said;
    EXPECT_NE(said.find("a set that comes with the game has this name"), std::string::npos) << said;
    const auto sets = list_sets(s.game());
    ASSERT_EQ(sets.size(), 7u);  // the built-in, three shipped, classics refused, junk, mine
    EXPECT_EQ(sets[6].title, "My Own");
    EXPECT_TRUE(sets[6].on);
    EXPECT_FALSE(sets[6].shipped);
    EXPECT_FALSE(sets[5].on);  // junk: nothing in it plays
    // Said once, not at every listing.
    EXPECT_EQ(log.str(), said);
}

// Where the platform picks files (a browser), the sets screen's last row brings a set of the
// player's own in: once it lands in sets/, the list is read again and shows it.
TEST(QuestionSets, ASetPickedOnTheSetsScreenIsListedOnceItLands) {
    TempFolder folder("ht-sets");
    std::ostringstream log;
    bool landed = false;
    const FileImport picker(
        [&] {
            fs::create_directory(folder.path() / "sets");
            std::ofstream(folder.path() / "sets" / "picked.txt")
                << "A picked question?\n \n \nYes\nNo\nMaybe\nNever\n1\n1\n1\n";
            landed = true;
        },
        [&] { return std::exchange(landed, false); });
    Session::Options o = options_in(folder.path(), log);
    o.file_import = &picker;
    Session s(std::move(o));
    s.command("goto sets");
    s.command("step 20");
    EXPECT_EQ(s.rt().count("set_switch"), 4);
    ASSERT_EQ(s.rt().count("btn_import_set"), 1);
    s.command("release btn_import_set");
    s.command("step 2");
    EXPECT_EQ(s.rt().count("set_switch"), 5);
    EXPECT_EQ(s.rt().count("btn_import_set"), 1);
    const auto sets = list_sets(s.game());
    ASSERT_EQ(sets.size(), 5u);
    EXPECT_EQ(sets[4].id, "picked");
    EXPECT_EQ(sets[4].count, 1);
    s.command("release set_switch 4");
    s.command("step 1");
    EXPECT_TRUE(list_sets(s.game())[4].on);
}

// Pinned: the pool of this version is the built-in set, then the shipped sets by id; every
// player gets these ten on these days.
TEST(QuestionSets, TheDailyRoundDrawsFromTheBuiltInAndShippedSetsOnly) {
    TempFolder folder("ht-sets");
    fs::create_directory(folder.path() / "sets");
    std::ofstream(folder.path() / "sets" / "mine.txt")
        << "A player's question?\n \n \nYes\nNo\nMaybe\nNever\n1\n1\n1\n";
    std::ostringstream log;
    Session s(options_in(folder.path(), log));
    const struct {
        const char* date;
        std::vector<std::string> sets;
        const char* first_line;
    } kCases[] = {
        {"2026-12-25",
         {"video-years", "worldwide", "worldwide", "worldwide", "builtin", "builtin", "classics",
          "classics", "worldwide", "worldwide"},
         "In Gremlins (1984), the rule is that"},
        {"2027-01-01",
         {"video-years", "video-years", "video-years", "worldwide", "worldwide", "worldwide",
          "video-years", "classics", "builtin", "classics"},
         "At which university do Herbert West"},
        {"2028-02-29",
         {"builtin", "classics", "video-years", "worldwide", "worldwide", "worldwide", "builtin",
          "worldwide", "worldwide", "worldwide"},
         "In The Conjuring (2013), which actress"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.date);
        ASSERT_EQ(s.command(std::string("set today ") + c.date), "");
        start_daily_round(s.game());
        EXPECT_EQ(s.game().daily.question_sets, c.sets);
        ASSERT_EQ(s.game().daily.questions.size(), 10u);
        EXPECT_EQ(s.game().daily.questions[0][0], c.first_line);
    }
}

}  // namespace
}  // namespace ht::test
