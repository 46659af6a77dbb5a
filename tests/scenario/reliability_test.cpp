// Storage that fails or was left half-written, through the real executable.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

namespace fs = std::filesystem;

TEST(Reliability, TheStartUpRemovesTemporaryFilesThatACrashLeftBehind) {
    TempFolder storage;
    for (const char* name : {".scores.ini.tmp-x1Y2z3", ".qbank22.txt.tmp-AAAAAA", "notes.txt"}) {
        std::ofstream(storage.path() / name) << "left behind";
    }
    const RunResult r = run_script("quit\n", storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(fs::exists(storage.path() / ".scores.ini.tmp-x1Y2z3"));
    EXPECT_FALSE(fs::exists(storage.path() / ".qbank22.txt.tmp-AAAAAA"));
    EXPECT_TRUE(fs::exists(storage.path() / "notes.txt"));
}

TEST(Reliability, AStorageFolderThatCannotBeMadeIsSaidOnceAndTheGamePlaysOn) {
    TempFolder parent;
    std::ofstream(parent.path() / "file") << "a file where a folder should be";
    const RunResult r =
        run_script("goto GAME\nstep 5\nstate\n", parent.path() / "file" / "storage");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    ASSERT_EQ(r.replies.size(), 1u);
    EXPECT_EQ(r.replies[0]["screen"], "GAME");
    EXPECT_EQ(r.replies[0]["game"]["totalnumberofquestions"], 227);
    EXPECT_NE(r.err.find("cannot make the storage folder"), std::string::npos) << r.err;
    // The bank and the scores each say once that they cannot be saved, not once a save.
    EXPECT_NE(r.err.find("cannot save qbank22.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("cannot save scores.ini"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
}

TEST(Reliability, TextThatIsNotUtf8StillGivesValidReplies) {
    TempFolder storage;
    const RunResult r =
        run_script("goto GAME\nstep 10\nset questionline1 caf\xc3\xa9\xff\nstep\nstate\ntexts\n",
                   storage.path());
    ASSERT_EQ(r.exit_code, 0) << r.out;
    ASSERT_EQ(r.replies.size(), 2u) << r.out;
    const std::string shown = "caf\xc3\xa9\xef\xbf\xbd";  // the bad byte as U+FFFD
    EXPECT_EQ(r.replies[0]["game"]["questionline1"], shown);
    bool drawn = false;
    for (const auto& t : r.replies[1]["texts"]) {
        drawn = drawn || t["text"] == shown;
    }
    EXPECT_TRUE(drawn);
}

// The control of a wrong answer to the question on show.
std::string wrong_control(const nlohmann::json& game) {
    const int right = game["currentanswer"];
    if (right >= 5) {
        return right == 5 ? "btn_false" : "btn_true";
    }
    return std::string("btn_") + static_cast<char>('A' + right % 4);
}

TEST(Reliability, WithStorageThatCannotBeWrittenTheRunKeepsItsScoresAcrossVisitsToMain) {
    TempFolder parent;
    std::ofstream(parent.path() / "file") << "a file where a folder should be";
    Session s(parent.path() / "file" / "storage");
    for (const int score : {40, 25}) {
        s.send("goto GAME");
        s.send("step 5");
        s.send("set current_score " + std::to_string(score));
        s.send("release " + wrong_control(s.game()));
        s.send("step 200");
        s.send("goto Main");
        s.send("step 2");
    }
    const nlohmann::json game = s.game();
    EXPECT_EQ(game["scores"][0], 40);
    EXPECT_EQ(game["scores"][1], 25);
    EXPECT_EQ(s.quit(), 0);
}

TEST(Reliability, ASecondGameOnTheSameFolderIsRefusedAndTheFirstKeepsEverything) {
    TempFolder storage;
    Session first(storage.path());
    first.send("goto GAME");
    first.send("step 5");
    ASSERT_EQ(first.state()["screen"], "GAME");  // running, and holding the folder
    // The second start finds the first's save in progress (a temporary file): it must neither
    // remove it nor write anything.
    const fs::path in_progress = storage.path() / ".scores.ini.tmp-Ab3dE9";
    std::ofstream(in_progress) << "half a save";
    const std::string bank_before = file_text(storage.path() / "qbank22.txt");
    const RunResult second = run_script("goto GAME\nstep 5\nquit\n", storage.path());
    EXPECT_NE(second.exit_code, 0);
    EXPECT_NE(second.err.find("already running"), std::string::npos) << second.err;
    EXPECT_TRUE(second.replies.empty()) << second.out;
    EXPECT_TRUE(fs::exists(in_progress));
    EXPECT_EQ(file_text(storage.path() / "qbank22.txt"), bank_before);

    first.send("set current_score 77");
    first.send("release " + wrong_control(first.game()));
    first.send("step 5");
    const int used = first.game()["numberofusedquestions"];
    EXPECT_EQ(first.quit(), 0);
    EXPECT_NE(file_text(storage.path() / "scores.ini").find("0 = 77"), std::string::npos);
    // Every question the first drew is marked on disk (field 10 of a record reads 2).
    std::istringstream bank(file_text(storage.path() / "qbank22.txt"));
    int marks = 0;
    int line_number = 0;
    for (std::string line; std::getline(bank, line); ++line_number) {
        marks += line_number % 10 == 9 && line == "2" ? 1 : 0;
    }
    EXPECT_EQ(marks, used);

    // The lock ends with the game that held it (a killed one too: the kernel drops it).
    const RunResult after = run_script("quit\n", storage.path());
    EXPECT_EQ(after.exit_code, 0) << after.err;
}

TEST(Reliability, AScoreWhoseSaveFailedIsSavedOnTheWayToTheMenuOrAtExitElseTheRunFails) {
    // The folder taken away mid-game makes every save fail, as a full disk does; putting it
    // back is the space coming back.
    enum class Back { at_menu, at_exit, never };
    for (const Back back : {Back::at_menu, Back::at_exit, Back::never}) {
        TempFolder parent;
        const fs::path dir = parent.path() / "storage";
        const fs::path away = parent.path() / "away";
        fs::create_directory(dir);
        Session s(dir);
        s.send("goto GAME");
        s.send("step 5");
        ASSERT_EQ(s.state()["screen"], "GAME");
        fs::rename(dir, away);
        s.send("set current_score 64");
        s.send("release " + wrong_control(s.game()));
        s.send("step 5");
        ASSERT_EQ(s.game()["scores"][0], 64);  // the reply waited for the failed save
        const auto saved = [&] {
            return file_text(dir / "scores.ini").find("0 = 64") != std::string::npos;
        };
        if (back != Back::never) {
            fs::rename(away, dir);
        }
        if (back == Back::at_menu) {
            s.send("goto Main");
            s.send("step 2");
            s.state();
            EXPECT_TRUE(saved());
        }
        const int code = s.quit();
        if (back == Back::never) {
            EXPECT_NE(code, 0);
            EXPECT_EQ(file_text(away / "scores.ini").find("0 = 64"), std::string::npos);
        } else {
            EXPECT_EQ(code, 0);
            EXPECT_TRUE(saved());
        }
    }
}

// Where the folder's lock cannot be taken the game plays, says why once, and neither writes
// nor removes anything there: the folder may be another copy's.
TEST(Reliability, AFolderWhoseLockCannotBeTakenIsPlayedButLeftAsItIs) {
    enum class Cause { folder, dangling_link, other_users_file };
    for (const Cause cause : {Cause::folder, Cause::dangling_link, Cause::other_users_file}) {
        SCOPED_TRACE(static_cast<int>(cause));
        TempFolder work;
        fs::permissions(work.path(), fs::perms::owner_all | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read |
                                         fs::perms::others_exec);
        const fs::path dir = work.path() / "storage";
        fs::create_directory(dir);
        const fs::path lock = dir / ".horror-trivia.lock";
        const fs::path aimed_at = work.path() / "made-through-the-link";
        std::string prefix;
        switch (cause) {
            case Cause::folder:
                fs::create_directory(lock);
                break;
            case Cause::dangling_link:
                fs::create_symlink(aimed_at, lock);
                break;
            case Cause::other_users_file:
                std::ofstream(lock) << "";
                if (::geteuid() == 0) {
                    // Root opens any file: the game runs as another user, as after a sudo run.
                    ASSERT_EQ(::chown(dir.c_str(), 65534, 65534), 0);
                    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
                } else {
                    fs::permissions(lock, fs::perms::owner_read);
                }
                break;
        }
        const fs::path in_progress = dir / ".scores.ini.tmp-Ab3dE9";
        std::ofstream(in_progress) << "another copy's save in progress";
        const fs::path script = work.path() / "script.txt";
        std::ofstream(script) << "goto GAME\nstep 5\nset current_score 64\nrelease btn_A\n"
                                 "release btn_true\nstep 200\ngoto Main\nstep 2\nstate\nquit\n";
        const RunResult r = run_game_as(prefix, "--headless --seed 1 --storage '" + dir.string() +
                                                    "' --script '" + script.string() + "'");
        ASSERT_EQ(r.exit_code, 0) << r.err;
        ASSERT_EQ(r.replies.size(), 1u) << r.out;
        EXPECT_EQ(r.replies[0]["screen"], "Main");
        EXPECT_GT(r.replies[0]["game"]["scores"][0], 0);  // the run keeps its scores in memory
        EXPECT_NE(r.err.find("cannot lock the storage folder"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(dir)) {
            left.insert(entry.path().filename().string());
        }
        EXPECT_EQ(left, (std::set<std::string>{".horror-trivia.lock", ".scores.ini.tmp-Ab3dE9"}));
        EXPECT_FALSE(fs::exists(fs::symlink_status(aimed_at)));
    }
}

// An X server of the test's own for the window's rows; none where Xvfb is not installed.
class XServer {
  public:
    XServer() {
        for (int n = 90 + ::getpid() % 50; n < 200 && pid_ < 0; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                continue;
            }
            const std::string name = ":" + std::to_string(n);
            pid_ = ::fork();
            if (pid_ == 0) {
                ::execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                         "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            const fs::path socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int tries = 0; tries < 100 && !fs::exists(socket); ++tries) {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = -1;  // not installed, or the number was taken after all
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (pid_ > 0) {
                display_ = name;
            }
        }
    }
    ~XServer() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& display() const { return display_; }

  private:
    int pid_ = -1;
    std::string display_;
};

// Statistics at their largest (every kept date and question), so that their save after a game
// lasts long enough to be seen under way.
std::string largest_stats() {
    std::string daily;
    for (int year = 1970, n = 0; n < 19999; ++year) {
        for (int month = 1; month <= 12 && n < 19999; ++month) {
            for (int day = 1; day <= 28 && n < 19999; ++day, ++n) {
                char date[32];
                std::snprintf(date, sizeof date, "%04d-%02d-%02d", year, month, day);
                daily += std::string(daily.empty() ? "" : ",") + "\"" + date + "\":10";
            }
        }
    }
    std::string questions;
    for (int q = 0; q < 4999; ++q) {
        char key[32];
        std::snprintf(key, sizeof key, "%016x", q + 1);
        questions += std::string(questions.empty() ? "" : ",\n") + "\"" + key + "\":{\"text\":\"" +
                     std::string(200, 'q') + "\",\"asked\":1,\"missed\":1}";
    }
    const std::string totals =
        "{\"games\":0,\"wins\":0,\"best\":0,\"score_sum\":0,\"answered\":0,\"right\":0,"
        "\"longest_run\":0,\"levels\":[0,0,0,0,0,0,0,0,0,0]}";
    return "{\"version\":1,\n\"totals\":{\"ordinary\":" + totals + ",\"daily\":" + totals +
           "},\n\"daily\":{" + daily + "},\n\"questions\":{\n" + questions +
           "},\n\"game_fields\":[\"when\",\"mode\",\"score\",\"level\",\"right\",\"won\","
           "\"cheats\",\"seconds\"],\n\"games\":[]}";
}

// A game told to stop right after it ended has its score, statistics and marks on disk, and
// ends by the signal it was sent.
TEST(Reliability, ASignalEndsTheRunOnlyOnceTheEndedGamesSavesAreOnDisk) {
    const std::string stats_before = largest_stats();
    XServer x;
    for (const bool window : {false, true}) {
        if (window && x.display().empty()) {
            ADD_FAILURE() << "no Xvfb: the window's rows did not run";
            continue;
        }
        for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
            SCOPED_TRACE(std::string(window ? "window, " : "headless, ") + strsignal(signal));
            TempFolder storage;
            std::ofstream(storage.path() / "stats.json") << stats_before;
            auto s = window ? std::make_unique<Session>(storage.path(), x.display())
                            : std::make_unique<Session>(storage.path());
            s->send("goto GAME");
            s->send("step 5");
            s->send("set current_score 64");
            s->send("release " + wrong_control(s->game()));
            s->send("step 1");  // the game ends: its saves are handed over
            // The signal comes while the statistics are being written (a reply would wait
            // for the saves).
            const auto writing = [&] {
                for (const auto& entry : fs::directory_iterator(storage.path())) {
                    if (entry.path().filename().string().rfind(".stats.json.tmp-", 0) == 0) {
                        return true;
                    }
                }
                return false;
            };
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (!writing() && std::chrono::steady_clock::now() < give_up) {
            }
            const int status = s->stop_with(signal);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
            EXPECT_NE(file_text(storage.path() / "scores.ini").find("0 = 64"), std::string::npos);
            const auto stats =
                nlohmann::json::parse(file_text(storage.path() / "stats.json"), nullptr, false);
            ASSERT_FALSE(stats.is_discarded());
            ASSERT_EQ(stats["games"].size(), 1u);
            EXPECT_EQ(stats["games"][0][2], 64);
            EXPECT_NE(file_text(storage.path() / "qbank22.txt").find("\n2\n"), std::string::npos);
        }
    }
}

// The shipped assets as links, one file at a time, so a case can put a damaged file in place.
void link_assets(const fs::path& to) {
    const fs::path from = HT_SOURCE_DIR "/assets";
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path target = to / fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(target);
        } else {
            fs::create_symlink(entry.path(), target);
        }
    }
}

void replace_file(const fs::path& file, const std::string& content) {
    fs::remove(file);
    std::ofstream(file, std::ios::binary) << content;
}

TEST(Reliability, AMissingOrDamagedAssetStopsTheStartNamingTheFile) {
    const fs::path shipped = HT_SOURCE_DIR "/assets";
    const auto fonts = nlohmann::json::parse(file_text(shipped / "fonts" / "fonts.json"));
    const std::string text_font = fonts["font_bobcat"]["file"];
    const std::string title_font = fonts["font_wood"]["file"];
    const std::string font = file_text(shipped / "fonts" / text_font);
    std::string manifest = file_text(shipped / "sprites" / "manifest.json");
    const std::string cheat = "\"spr_cheat\"";
    manifest.replace(manifest.find(cheat), cheat.size(), "\"spr_cheat_old\"");
    nlohmann::json without_wood = fonts;
    without_wood.erase("font_wood");
    struct Case {
        const char* name;
        std::string file;  // under the assets folder
        std::string content;
        std::string said;  // in the one line on stderr
    };
    const Case cases[] = {
        {"half a font", "fonts/" + text_font, font.substr(0, font.size() / 2), text_font},
        {"a junk font", "fonts/" + title_font, std::string(40000, 'x'), title_font},
        {"a font manifest without a font the screens use", "fonts/fonts.json", without_wood.dump(),
         "font_wood"},
        {"a sprite manifest without a name the screens use", "sprites/manifest.json", manifest,
         "spr_cheat"},
        {"a picture file missing", "sprites/spr_trophy.png", "", "spr_trophy.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder assets;
        link_assets(assets.path());
        replace_file(assets.path() / c.file, c.content);
        TempFolder storage;
        const RunResult r = run_script("state\nquit\n", storage.path(),
                                       "--assets '" + assets.path().string() + "'");
        EXPECT_NE(r.exit_code, 0);
        EXPECT_TRUE(r.replies.empty()) << r.out;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_empty(storage.path())) << "the game began before the check";
    }
}

TEST(Rotation, NoQuestionIsSeenTwiceBeforeEveryQuestionHasBeenSeenAcrossRestarts) {
    // 1,000 games over many runs on one folder, each run a new seed as a new clock would be.
    // Runs end between games, while a question is on show, and while the opening strip still
    // covers a question nobody saw.
    constexpr int kGames = 1000;
    constexpr std::size_t kQuestions = 227;
    TempFolder storage;
    std::mt19937 rng(2024);
    std::set<std::string> round;
    int rounds = 0;
    int seen = 0;
    int games = 0;
    for (int run = 1; games < kGames; ++run) {
        Session s(storage.path(), run);
        bool ended = false;
        for (int g = 0; g < 12 && !ended && games < kGames; ++g, ++games) {
            s.send("goto GAME");
            if (rng() % 25 == 0) {
                s.send("step 3");  // the first question, drawn under the strip
                ended = true;
                break;
            }
            s.send("step 6");
            for (;;) {
                const nlohmann::json game = s.game();
                const std::string question = game["questionline1"].get<std::string>() + "|" +
                                             game["questionline2"].get<std::string>() + "|" +
                                             game["questionline3"].get<std::string>();
                ++seen;
                ASSERT_TRUE(round.insert(question).second)
                    << "seen again after " << round.size() << " of round " << rounds + 1 << ": "
                    << question;
                if (round.size() == kQuestions) {
                    round.clear();
                    ++rounds;
                }
                if (rng() % 30 == 0) {
                    ended = true;  // the player leaves with the question on show
                    break;
                }
                const bool right = game["numbercorrect"] < 9 && rng() % 2 == 0;
                s.send("release " + (right ? right_control(game) : wrong_control(game)));
                if (!right) {
                    s.send("step 70");
                    break;
                }
                s.send("step 64");
            }
        }
        ASSERT_EQ(s.quit(), 0);
    }
    EXPECT_GE(rounds, 5) << seen << " questions seen";
}

}  // namespace
}  // namespace ht::test
