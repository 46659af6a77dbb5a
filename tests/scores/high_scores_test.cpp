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

    const TempFolder temp{"ht-scores"};
    const fs::path dir = temp.path();
    const Storage storage{dir};
    ScoreTable table{};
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
        scores_startup(table, storage);
        EXPECT_EQ(table, r.after_startup);
        for (const Game& g : r.games) {
            SCOPED_TRACE(g.score);
            script_update_hs(table, g.score, storage);
            EXPECT_EQ(table, g.expected);
            EXPECT_EQ(reloaded(), g.expected);  // saved every time, even when unchanged
        }
    }
}

TEST_F(ScoresTest, FirstStartupCreatesTheFileWithTenZeros) {
    table.fill(5);
    scores_startup(table, storage);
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
    const std::string cases[] = {junk, std::string(10'000'000, '['),
                                 "[past_scores]\n0 = " + std::string(100'000, '9') + "\n"};
    for (const std::string& content : cases) {
        put(content);
        scores_startup(table, storage);
        EXPECT_EQ(table, ScoreTable{});
        script_update_hs(table, 20, storage);
        EXPECT_EQ(reloaded(), (ScoreTable{20}));
    }

    // Too large to read: nothing is read, and the next game writes a good file.
    put("[past_scores]\n0 = 40\n");
    fs::resize_file(dir / "scores.ini", Storage::kMaxReadBytes + 1);
    scores_startup(table, storage);
    EXPECT_EQ(table, ScoreTable{});
    script_update_hs(table, 8, storage);
    EXPECT_EQ(reloaded(), (ScoreTable{8}));
}

TEST_F(ScoresTest, AFailedWriteKeepsTheOldFileAndTheUpdateInMemory) {
    const ScoreTable old = {40, 30};
    put(ini_with(old));
    const std::string before = file();
    scores_startup(table, storage);
    {
        const FileSizeLimit limit(16);
        if (!limit.active()) {
            GTEST_SKIP() << "file sizes cannot be limited here";
        }
        script_update_hs(table, 35, storage);
        EXPECT_FALSE(script_hs_save(table, storage));
    }
    EXPECT_EQ(table, (ScoreTable{40, 35, 30}));
    EXPECT_EQ(file(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary file left

    // Storage that cannot exist at all: the game still keeps its scores for the session.
    const Storage nowhere(dir / "scores.ini" / "sub");
    scores_startup(table, nowhere);
    EXPECT_EQ(table, ScoreTable{});
    script_update_hs(table, 12, nowhere);
    EXPECT_EQ(table, (ScoreTable{12}));
}

}  // namespace
}  // namespace ht
