// The high-score table on real files in a temporary storage folder.
#include "scores/high_scores.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/ini.hpp"
#include "platform/services/temp_folder.hpp"
#include "support/file_size_limit.hpp"

namespace ht {
using test::FileSizeLimit;
namespace {

namespace fs = std::filesystem;

std::string ini_with(const ScoreTable& t) {
    std::string out = "[past_scores]\n";
    for (std::size_t k = 0; k < t.size(); ++k) {
        out += std::to_string(k) + " = " + std::to_string(t[k]) + "\n";
    }
    return out;
}

class ScoresTest : public ::testing::Test {
  protected:
    void put(const std::string& content) const {
        std::ofstream(dir / "scores.ini", std::ios::binary) << content;
    }
    std::string file() const {
        std::ifstream in(dir / "scores.ini", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // What a fresh start would read back from the file.
    ScoreTable reloaded() const {
        ScoreTable t{};
        t.fill(-1);
        script_hs_load(t, storage);
        return t;
    }

    // A new run of the game: the start-up with a fresh state.
    void start(const Storage& s) {
        file_state = ScoreFileState{};
        scores_startup(table, file_state, s);
    }
    void start() { start(storage); }
    void start_again_in_this_run() { scores_startup(table, file_state, storage); }
    void game_ends(int score, const Storage& s) { script_update_hs(table, file_state, score, s); }
    void game_ends(int score) { game_ends(score, storage); }
    // Lines the game said on its log.
    std::vector<std::string> said() const {
        std::vector<std::string> lines;
        std::istringstream in(log.str());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    const TempFolder temp{"ht-scores"};
    const fs::path dir = temp.path();
    std::ostringstream log;
    const Storage storage{dir, log};
    ScoreTable table{};
    ScoreFileState file_state;
};

TEST_F(ScoresTest, GamesReplayIntoTheExpectedTables) {
    struct Game {
        int score;
        ScoreTable expected;
    };
    struct Replay {
        const char* name;
        std::optional<ScoreTable> file;  // none: the first run
        ScoreTable after_startup;
        std::vector<Game> games;
    };
    const ScoreTable full = {550, 210, 150, 60, 45, 30, 30, 12, 10, 3};
    const ScoreTable hand_edited = {0, 0, 0, 0, 0, 0, 0, 0, 0, 7};
    const Replay replays[] = {
        {"from no file",
         std::nullopt,
         {},
         {{16, {16}}, {4, {16, 4}}, {16, {16, 16, 4}}, {0, {16, 16, 4}}, {45, {45, 16, 16, 4}}}},
        {"a full table",
         full,
         full,
         {{30, {550, 210, 150, 60, 45, 30, 30, 30, 12, 10}},
          {2, {550, 210, 150, 60, 45, 30, 30, 30, 12, 10}}}},
        // Only the places the list fills are written; entry 9 keeps its 7.
        {"a hand-edited file", hand_edited, hand_edited, {{2, {7, 2, 0, 0, 0, 0, 0, 0, 0, 7}}}},
    };
    for (const Replay& r : replays) {
        SCOPED_TRACE(r.name);
        fs::remove(dir / "scores.ini");
        if (r.file) {
            put(ini_with(*r.file));
        }
        table.fill(99);
        start();
        EXPECT_EQ(table, r.after_startup);
        for (const Game& g : r.games) {
            SCOPED_TRACE(g.score);
            game_ends(g.score);
            EXPECT_EQ(table, g.expected);
            EXPECT_EQ(reloaded(), g.expected);  // saved every time, even when unchanged
        }
    }
}

TEST_F(ScoresTest, FirstStartupCreatesTheFileWithTenZeros) {
    table.fill(5);
    start();
    EXPECT_EQ(table, ScoreTable{});
    ASSERT_TRUE(fs::is_regular_file(dir / "scores.ini"));
    const IniDoc doc = IniDoc::parse(file());
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(doc.get("past_scores", std::to_string(k)), "0") << k;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // nothing else, no stray file
}

TEST_F(ScoresTest, MissingAndBadValuesReadAsZero) {
    put("[past_scores]\n"
        "0 = 012\n"
        "1 = 12abc\n"
        "2 =\n"
        "3 = -3\n"
        "4 = 99999999999999999999\n"
        "5 = 2147483648\n"
        "6 = 1000000\n"
        "7 = 1000001\n"
        "[other]\n"
        "8 = 40\n");
    table.fill(99);
    script_hs_load(table, storage);
    EXPECT_EQ(table, (ScoreTable{12, 0, 0, 0, 0, 0, 1000000, 0, 0, 0}));
}

TEST_F(ScoresTest, LoadWithoutAFileKeepsTheTable) {
    table = {3, 2, 1};
    script_hs_load(table, storage);
    EXPECT_EQ(table, (ScoreTable{3, 2, 1}));
    EXPECT_FALSE(fs::exists(dir / "scores.ini"));
}

TEST_F(ScoresTest, HostileFilesReadAsZerosAndTheNextGameRepairsThem) {
    constexpr char kJunk[] = "\0\xff[past_scores\n0=\0 5\n[[[\n=\n";
    std::string junk(kJunk, sizeof kJunk - 1);
    for (int i = 0; i < 4096; ++i) {
        junk += static_cast<char>(i % 256);
    }
    const std::string cases[] = {junk, std::string(Storage::kMaxIniBytes, '['),
                                 "[past_scores]\n0 = " + std::string(100'000, '9') + "\n"};
    for (const std::string& content : cases) {
        put(content);
        start();
        EXPECT_EQ(table, ScoreTable{});
        game_ends(20);
        EXPECT_EQ(reloaded(), (ScoreTable{20}));
    }
    EXPECT_TRUE(said().empty());
}

TEST_F(ScoresTest, AFileThatCannotBeReadIsNeverWrittenOverAndTheRunPlaysFromMemory) {
    // Too large to read: it may be the player's table behind damage, so it stays as it is.
    put(ini_with({400, 300}));
    fs::resize_file(dir / "scores.ini", Storage::kMaxReadBytes + 1);  // sparse, so quick
    start();
    EXPECT_EQ(table, ScoreTable{});
    game_ends(8);
    game_ends(30);
    EXPECT_EQ(table, (ScoreTable{30, 8}));
    start_again_in_this_run();
    EXPECT_EQ(table, (ScoreTable{30, 8}));
    EXPECT_EQ(fs::file_size(dir / "scores.ini"), Storage::kMaxReadBytes + 1);
    std::ifstream in(dir / "scores.ini");
    std::string head;
    std::getline(in, head);
    EXPECT_EQ(head, "[past_scores]");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    // Said once, naming the file.
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("cannot read scores.ini"), std::string::npos) << said()[0];
}

TEST_F(ScoresTest, AFailedWriteKeepsTheOldFileAndTheUpdateInMemory) {
    const ScoreTable old = {40, 30};
    put(ini_with(old));
    const std::string before = file();
    start();
    {
        const FileSizeLimit limit(16);
        if (!limit.active()) {
            GTEST_SKIP() << "file sizes cannot be limited here";
        }
        game_ends(35);
        EXPECT_EQ(file(), before);
        // The next visit to the menu runs the start-up again: the update must survive it.
        start_again_in_this_run();
        EXPECT_EQ(table, (ScoreTable{40, 35, 30}));
        game_ends(5);
    }
    EXPECT_EQ(table, (ScoreTable{40, 35, 30, 5}));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary file left
    // One line for the failure, not one a game.
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("cannot save scores.ini"), std::string::npos) << said()[0];

    // Storage is back: the next update saves the whole table.
    game_ends(1);
    EXPECT_EQ(reloaded(), (ScoreTable{40, 35, 30, 5, 1}));

    // Storage that cannot exist at all: the game still keeps its scores for the session.
    const Storage nowhere(dir / "scores.ini" / "sub", log);
    start(nowhere);
    EXPECT_EQ(table, ScoreTable{});
    game_ends(12, nowhere);
    EXPECT_EQ(table, (ScoreTable{12}));
    EXPECT_EQ(said().size(), 2u);
}

TEST_F(ScoresTest, AFileOverAnIniFilesLimitIsKeptAndSaidNotParsed) {
    // A damaged giant costs seconds and hundreds of MB to parse: over 1 MiB it is not read.
    const std::string big = ini_with({400, 300}) + std::string(Storage::kMaxIniBytes, ';');
    put(big);
    start();
    EXPECT_EQ(table, ScoreTable{});
    game_ends(8);
    EXPECT_EQ(file(), big);
    ASSERT_EQ(said().size(), 1u);
    EXPECT_NE(said()[0].find("cannot read scores.ini"), std::string::npos) << said()[0];
}

}  // namespace
}  // namespace ht
