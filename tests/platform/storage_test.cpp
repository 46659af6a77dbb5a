// The storage folder and the atomic writer, on real files in a temporary folder.
#include "platform/services/storage.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/runtime/font_manifest.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/services/temp_folder.hpp"

using namespace std::string_literals;

namespace ht {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
  protected:
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    TempFolder temp{"ht-storage"};
    fs::path dir = temp.path();
};

TEST_F(StorageTest, WritesWholeAndReadsBackBytesExactly) {
    Storage s(dir);
    EXPECT_FALSE(s.exists("a.txt"));
    EXPECT_FALSE(s.read_text("a.txt"));
    const std::string text = "line 1\r\nline 2\n \n\0x"s;
    ASSERT_TRUE(s.write_text("a.txt", text));
    EXPECT_TRUE(s.exists("a.txt"));
    EXPECT_EQ(s.read_text("a.txt"), text);
    ASSERT_TRUE(s.write_text("a.txt", "short"));
    EXPECT_EQ(s.read_text("a.txt"), "short");
    EXPECT_EQ(entries(), 1u);  // no temporary file left behind
}

TEST_F(StorageTest, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    Storage s(dir);
    ASSERT_TRUE(s.write_text("scores.ini", "old content"));
    // A folder standing where the file must go makes the rename fail after the data is written.
    fs::create_directory(dir / "blocked");
    fs::create_directory(dir / "blocked" / "child");
    EXPECT_FALSE(s.write_text("blocked", "new content"));
    EXPECT_EQ(s.read_text("scores.ini"), "old content");
    EXPECT_EQ(entries(), 2u);
    // A folder that cannot exist: every write fails, nothing is created.
    Storage nowhere(dir / "scores.ini" / "sub");
    EXPECT_FALSE(nowhere.write_text("x.txt", "data"));
    EXPECT_FALSE(nowhere.exists("x.txt"));
}

TEST_F(StorageTest, OnlyBareNamesReachTheDisk) {
    Storage s(dir);
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"}) {
        EXPECT_THROW(s.write_text(bad, "x"), std::invalid_argument) << bad;
    }
    EXPECT_TRUE(Storage::is_bare_name("qbank22.txt"));
}

// One rule for every file name the game takes from outside: the storage folder refuses it, the
// sprite manifest is refused whole, the font manifest leaves the font out.
TEST(BareNames, OneRuleForStorageAndBothManifests) {
    const struct {
        std::string name;
        bool bare;
    } kCases[] = {
        {"qbank22.txt", true},
        {"spr_A.png", true},
        {"two words.ttf", true},
        {"", false},
        {".", false},
        {"..", false},
        {".hidden.png", false},
        {".scores.ini.tmp-Ab3dE9", false},
        {"../x.png", false},
        {"a/b.png", false},
        {"a\\b.png", false},
        {"/etc/passwd", false},
        {std::string("a\0b.png", 7), false},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Storage::is_bare_name(c.name), c.bare) << c.name;
        const nlohmann::json sprites = {
            {"spr", {{"file", c.name}, {"frames", 1}, {"width", 1}, {"height", 1}}}};
        bool sprite_taken = true;
        try {
            (void)SpriteCatalog::parse(sprites.dump());
        } catch (const std::runtime_error&) {
            sprite_taken = false;
        }
        EXPECT_EQ(sprite_taken, c.bare) << c.name;
        const nlohmann::json fonts = {{"font_x", {{"file", c.name}, {"size", 20}}}};
        EXPECT_EQ(parse_font_manifest(fonts.dump()).count("font_x"), c.bare ? 1u : 0u) << c.name;
    }
}

TEST_F(StorageTest, ADirectoryOrAnOversizedFileIsNotReadAsText) {
    Storage s(dir);
    fs::create_directory(dir / "d");
    EXPECT_FALSE(s.exists("d"));
    EXPECT_FALSE(s.read_text("d"));
    {
        std::ofstream big(dir / "big.txt", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(Storage::kMaxReadBytes));
        big.put('x');
    }
    EXPECT_FALSE(s.read_text("big.txt"));
#ifndef __EMSCRIPTEN__  // node's file system under the browser build's tests makes no FIFOs
    // A FIFO in a file's place is no file, and reading it must not wait for a writer.
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    EXPECT_FALSE(s.read_text("pipe.txt"));
    EXPECT_FALSE(read_whole_file(dir / "pipe.txt", 100));
#endif
}

TEST_F(StorageTest, StaleTemporaryFilesOfTheNamedFilesAreRemovedAndNothingElse) {
    Storage s(dir);
    const char* stale[] = {".scores.ini.tmp-Ab3dE9", ".qbank22.txt.tmp-000000",
                           ".qbank22-video-years.txt.tmp-Zz09aB"};
    const char* kept[] = {"scores.ini",
                          ".qbank22-.txt.tmp-Ab3dE9",
                          ".qbank22-Classics.txt.tmp-Ab3dE9",
                          ".qbank22-classics.ini.tmp-Ab3dE9",
                          ".scores.ini.tmp-abc",
                          ".scores.ini.tmp-abc-de",
                          ".other.txt.tmp-abcdef",
                          "scores.ini.tmp-abcdef",
                          ".scores.ini.tmp-abcdefg"};
    for (const char* name : stale) {
        std::ofstream(dir / name) << "half a save";
    }
    for (const char* name : kept) {
        std::ofstream(dir / name) << "keep";
    }
    fs::create_directory(dir / ".qbank22.txt.tmp-folder");  // not a file the writer makes
    s.remove_stale_temp_files({"scores.ini", "qbank22.txt", "qbank22-*.txt"});
    for (const char* name : stale) {
        EXPECT_FALSE(fs::exists(dir / name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(dir / ".qbank22.txt.tmp-folder"));
}

TEST_F(StorageTest, TheAfterSaveHookRunsOncePerSaveThatLanded) {
    Storage s(dir);
    int saves = 0;
    s.set_after_save([&] { ++saves; });
    ASSERT_TRUE(s.write_text("scores.ini", "a"));
    ASSERT_TRUE(s.write_text("scores.ini", "b"));
    EXPECT_EQ(saves, 2);
    fs::create_directory(dir / "blocked");
    fs::create_directory(dir / "blocked" / "child");
    EXPECT_FALSE(s.write_text("blocked", "c"));
    EXPECT_EQ(saves, 2);  // nothing new to flush
}

TEST_F(StorageTest, BackgroundSavesAreSeenAtOnceAndReachTheDiskByTheFlushOrTheEnd) {
    std::ostringstream log;
    {
        Storage s(dir, log);
        s.write_in_background();
        for (int i = 0; i <= 200; ++i) {
            ASSERT_TRUE(s.write_text("a.txt", "save " + std::to_string(i)));
            EXPECT_EQ(s.read_text("a.txt"), "save " + std::to_string(i));
        }
        EXPECT_TRUE(s.exists("a.txt"));
        s.flush();
        EXPECT_EQ(read_whole_file(dir / "a.txt", 100), "save 200");
        s.write_text("b.txt", "last");
    }
    EXPECT_EQ(read_whole_file(dir / "b.txt", 100), "last");  // the end waits for it
    EXPECT_EQ(entries(), 2u);
    EXPECT_EQ(log.str(), "");
}

TEST_F(StorageTest, ABackgroundSaveThatFailsIsSaidOnceKeptAndWrittenByARetry) {
    std::ostringstream log;
    Storage s(dir, log);
    s.write_in_background();
    if (!s.writes_in_background()) {
        GTEST_SKIP() << "no threads here (a browser build): saves are written in the step";
    }
    fs::create_directories(dir / "scores.ini" / "child");  // a folder where the file must go
    s.write_text("scores.ini", "first");
    s.write_text("scores.ini", "second");
    s.flush();
    EXPECT_EQ(s.read_text("scores.ini"), "second");  // the game reads what it saved
    s.retry_failed_saves();
    s.flush();
    const std::string said = log.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot save scores.ini"), std::string::npos) << said;
    EXPECT_NE(s.saves_lost_at_exit(), std::nullopt);

    fs::remove_all(dir / "scores.ini");
    EXPECT_EQ(s.saves_lost_at_exit(), std::nullopt);  // the exit's retry wrote it
    EXPECT_EQ(read_whole_file(dir / "scores.ini", 100), "second");
    EXPECT_EQ(entries(), 1u);
}

// A page has no thread to write on: its saves wait, seen as saved, until the time between
// frames writes them one by one (or a flush, all at once).
TEST_F(StorageTest, SavesKeptForTheTimeBetweenFramesAreWrittenOneAtATime) {
    std::ostringstream log;
    Storage s(dir, log);
    s.write_in_background();
#ifndef __EMSCRIPTEN__
    EXPECT_FALSE(s.write_one_waiting());  // a worker thread writes them
    GTEST_SKIP() << "a worker thread writes the saves here";
#endif
    ASSERT_TRUE(s.write_text("a.txt", "old"));
    ASSERT_TRUE(s.write_text("a.txt", "new"));
    ASSERT_TRUE(s.write_text("b.txt", "b"));
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(s.read_text("a.txt"), "new");
    ASSERT_TRUE(s.write_one_waiting());
    EXPECT_EQ(entries(), 1u);
    ASSERT_TRUE(s.write_one_waiting());
    EXPECT_FALSE(s.write_one_waiting());
    EXPECT_EQ(read_whole_file(dir / "a.txt", 100), "new");  // the newest text only
    EXPECT_EQ(read_whole_file(dir / "b.txt", 100), "b");
    s.write_text("c.txt", "c");
    s.flush();
    EXPECT_EQ(read_whole_file(dir / "c.txt", 100), "c");
    EXPECT_EQ(entries(), 3u);
}

TEST_F(StorageTest, ASaveThatFailedInTheStepIsWrittenByARetry) {
    std::ostringstream log;
    Storage s(dir, log);
    fs::create_directories(dir / "scores.ini" / "child");
    EXPECT_FALSE(s.write_text("scores.ini", "kept"));
    EXPECT_NE(s.saves_lost_at_exit(), std::nullopt);
    fs::remove_all(dir / "scores.ini");
    s.retry_failed_saves();
    EXPECT_EQ(read_whole_file(dir / "scores.ini", 100), "kept");
    EXPECT_EQ(s.saves_lost_at_exit(), std::nullopt);
    // A folder that was missing from the start was said then; its saves are no news at exit.
    Storage nowhere(dir / "missing", log);
    EXPECT_FALSE(nowhere.write_text("scores.ini", "x"));
    EXPECT_EQ(nowhere.saves_lost_at_exit(), std::nullopt);
}

// The folder's fsync after the rename, as a full or failing disk answers it, until it recovers.
bool folder_sync_fails = false;
int failing_folder_sync(int fd) {
    if (folder_sync_fails) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

TEST_F(StorageTest, ASaveWhoseFolderCannotBeSyncedFailsIsSaidAndIsWrittenAgainByARetry) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "in the background" : "in the step");
        TempFolder folder{"ht-storage"};
        std::ostringstream log;
        Storage s(folder.path(), log, failing_folder_sync);
        if (background) {
            s.write_in_background();
        }
        folder_sync_fails = true;
        const bool written = s.write_text("scores.ini", "new");
        s.flush();
        if (!background) {
            EXPECT_FALSE(written);
            EXPECT_EQ(s.last_error(), std::strerror(EIO));
        } else {
            EXPECT_NE(log.str().find("cannot save scores.ini"), std::string::npos) << log.str();
        }
        EXPECT_EQ(s.read_text("scores.ini"), "new");
        EXPECT_NE(s.saves_lost_at_exit(), std::nullopt);  // still failing at exit: the run fails
        folder_sync_fails = false;
        EXPECT_EQ(s.saves_lost_at_exit(), std::nullopt);  // the exit's retry made it durable
        EXPECT_EQ(read_whole_file(folder.path() / "scores.ini", 100), "new");
    }
}

TEST_F(StorageTest, WithSavesOffNothingIsWrittenYetTheGameReadsWhatItSaved) {
    std::ostringstream log;
    Storage s(dir, log);
    s.save_nothing();
    s.write_in_background();
    EXPECT_TRUE(s.write_text("scores.ini", "kept"));
    s.flush();
    EXPECT_TRUE(s.exists("scores.ini"));
    EXPECT_EQ(s.read_text("scores.ini"), "kept");
    EXPECT_EQ(s.saves_lost_at_exit(), std::nullopt);  // said at the start, not at exit
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(log.str(), "");
}

}  // namespace
}  // namespace ht
