// stats.json on disk: a missing file, files that must be left as they are, a failed save.
#include "stats/stats_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/temp_folder.hpp"
#include "stats/stats_fixture.hpp"
#include "support/file_size_limit.hpp"

namespace ht {
namespace {

namespace fs = std::filesystem;
using test::ordinary_game;

struct StatsStorage : ::testing::Test {
    TempFolder dir{"ht-stats"};
    std::ostringstream log;
    Storage storage{dir.path(), log};
    fs::path file() const { return dir.path() / std::string(kStatsFileName); }
};

TEST_F(StatsStorage, AMissingFileIsCreatedAtTheFirstSaveAndReadBack) {
    Stats s;
    StatsFileState state;
    stats_startup(s, state, storage);
    EXPECT_FALSE(fs::exists(file()));
    record_game(s, ordinary_game(10, 2, 10));
    stats_save(s, state, storage);
    Stats again;
    StatsFileState again_state;
    stats_startup(again, again_state, storage);
    EXPECT_EQ(again, s);
    EXPECT_EQ(log.str(), "");
}

// A damaged, unreadable or newer file is never written over; the run keeps its statistics in
// memory and says so once.
TEST_F(StatsStorage, AFileItCannotTrustIsLeftAsItIs) {
    const std::string kinds[] = {"damaged", "newer", "unreadable"};
    for (const std::string& kind : kinds) {
        fs::remove(file());
        log.str("");
        if (kind == "unreadable") {
            std::ofstream(file()).put('{');
            fs::resize_file(file(), Storage::kMaxReadBytes + 1);  // sparse, so quick
        } else {
            std::ofstream(file()) << (kind == "newer" ? R"({"version":2})" : R"({"version":1,)");
        }
        const auto size = fs::file_size(file());
        const auto time = fs::last_write_time(file());
        Stats s;
        StatsFileState state;
        stats_startup(s, state, storage);
        record_game(s, ordinary_game(10, 2, 10));
        stats_save(s, state, storage);
        record_game(s, ordinary_game(20, 2, 15));
        stats_save(s, state, storage);
        EXPECT_EQ(fs::file_size(file()), size) << kind;
        EXPECT_EQ(fs::last_write_time(file()), time) << kind;
        EXPECT_EQ(s.ordinary.games, 2) << kind;
        const std::string said = log.str();
        EXPECT_NE(said.find(kind == "newer"     ? "newer version"
                            : kind == "damaged" ? "damaged"
                                                : "cannot read"),
                  std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(StatsStorage, AFailedSaveIsSaidOnceAndTriedAgainAtTheNextGame) {
    Stats s;
    StatsFileState state;
    stats_startup(s, state, storage);
    {
        test::FileSizeLimit limit(16);
        if (!limit.active()) {
            GTEST_SKIP() << "no file size limit here";
        }
        record_game(s, ordinary_game(10, 2, 10));
        stats_save(s, state, storage);
        record_game(s, ordinary_game(20, 2, 15));
        stats_save(s, state, storage);
    }
    EXPECT_TRUE(state.save_failed);
    const std::string said = log.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    stats_save(s, state, storage);
    EXPECT_FALSE(state.save_failed);
    Stats back;
    StatsFileState back_state;
    stats_startup(back, back_state, storage);
    EXPECT_EQ(back.ordinary.games, 2);
}

}  // namespace
}  // namespace ht
