// Crash consistency: a scripted game that saves both files again and again is killed with
// SIGKILL at random moments; after every kill each file is whole, holding either what it held
// before the step that was cut or what that step wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "scenario/support.hpp"

namespace ht::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarker = "browser";  // a cheap reply after every step
constexpr const char* kMarkerReply = "{\"opened\":[]}";
constexpr int kGames = 16;
constexpr int kStepsPerHalf = 12;

// Each step is followed by a marker reply, so the replies that got out tell how far the run
// came. Every game opens the quiz (two draws, each saving the bank) and answers once (a wrong
// answer saves the scores); the scores differ from game to game.
std::string crash_script() {
    std::string s = std::string(kMarker) + "\n";
    const std::string step = std::string("step\n") + kMarker + "\n";
    for (int g = 0; g < kGames; ++g) {
        s += "goto GAME\n";
        for (int i = 0; i < kStepsPerHalf; ++i) {
            s += step;
        }
        s += "set current_score " + std::to_string(37 * g % 500 + 1) + "\n";
        s += "release btn_A\nrelease btn_true\n";  // the hidden one of the two does nothing
        for (int i = 0; i < kStepsPerHalf; ++i) {
            s += step;
        }
    }
    return s + "quit\n";
}

std::optional<std::string> read_file(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_regular_file(p, ec)) {
        return std::nullopt;
    }
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

struct Files {
    std::optional<std::string> bank, scores;
};

Files files_in(const fs::path& dir) {
    return {read_file(dir / "qbank22.txt"), read_file(dir / "scores.ini")};
}

// The files after each marker reply of an uninterrupted run: entry i after i steps.
std::vector<Files> reference_run(const std::string& script, const fs::path& dir) {
    std::vector<Files> out;
    Session s(dir, 3);
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
        if (line == kMarker) {
            s.ask(line);
            out.push_back(files_in(dir));
        } else if (line != "quit") {
            s.send(line);
        }
    }
    EXPECT_EQ(s.quit(), 0);
    return out;
}

// Runs the script and kills the game after `delay`; the number of marker replies that got out.
int killed_run(const fs::path& script, const fs::path& dir, std::chrono::microseconds delay) {
    int out[2];
    if (pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string storage = dir.string();
    const std::string file = script.string();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        std::freopen("/dev/null", "w", stderr);
        execl(HT_GAME_EXE, HT_GAME_EXE, "--headless", "--seed", "3", "--storage", storage.c_str(),
              "--script", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // The replies are a few kilobytes, well inside a pipe's buffer, so the game never waited.
    std::string replies;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) {
        replies.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int markers = 0;
    std::istringstream lines(replies);
    for (std::string line; std::getline(lines, line);) {
        markers += line == kMarkerReply ? 1 : 0;
    }
    return markers;
}

int temp_files_in(const fs::path& dir) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        n += entry.path().filename().string().find(".tmp-") != std::string::npos ? 1 : 0;
    }
    return n;
}

std::string describe(const std::optional<std::string>& f) {
    return f ? std::to_string(f->size()) + " bytes" : "missing";
}

TEST(CrashConsistency, EveryKillLeavesBothFilesWholeAtTheirOldOrNewContent) {
    const std::string script = crash_script();
    TempFolder work;
    const fs::path script_file = work.path() / "script.txt";
    std::ofstream(script_file) << script;

    const std::vector<Files> reference = reference_run(script, work.path() / "reference");
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(1 + 2 * kGames * kStepsPerHalf));
    ASSERT_TRUE(reference.back().bank && reference.back().scores);
    ASSERT_NE(reference.back().scores, reference.front().scores);  // games did end and save
    // A whole run from the script file ends where the reference ended; its length bounds the
    // moments of the kills.
    const auto start = std::chrono::steady_clock::now();
    const RunResult whole = run_script(script, work.path() / "whole", "", 3);
    const auto run_time = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const Files end = files_in(work.path() / "whole");
    ASSERT_TRUE(end.bank == reference.back().bank && end.scores == reference.back().scores);

    // A seed writes the built-in set and the draw then saves its mark, within one step.
    const std::string seeded = *read_file(HT_SOURCE_DIR "/bank/builtin_questions.txt");
    const char* env = std::getenv("HT_CRASH_KILLS");
    const int kills = env != nullptr ? std::atoi(env) : 30;
    std::mt19937 rng(12345);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(run_time);
    std::uniform_int_distribution<long long> when(0, span.count());
    std::optional<fs::path> cut_save;  // a folder holding the temporary file of a cut save
    for (int k = 0; k < kills; ++k) {
        const fs::path dir = work.path() / ("run" + std::to_string(k));
        fs::create_directory(dir);
        const int replies = killed_run(script_file, dir, std::chrono::microseconds(when(rng)));
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(replies) +
                     " marker replies");
        ASSERT_LE(static_cast<std::size_t>(replies), reference.size());
        // Reply r was not written: step r at most had begun, step r - 1 had ended.
        const Files now = files_in(dir);
        const auto allowed = [&](auto member, const std::optional<std::string>& f,
                                 const std::string* intermediate) {
            const bool before =
                replies == 0 ? !f : f == reference[static_cast<std::size_t>(replies - 1)].*member;
            const bool after = static_cast<std::size_t>(replies) < reference.size() &&
                               f == reference[static_cast<std::size_t>(replies)].*member;
            return before || after || (intermediate != nullptr && f == *intermediate);
        };
        EXPECT_TRUE(allowed(&Files::bank, now.bank, &seeded)) << "bank " << describe(now.bank);
        EXPECT_TRUE(allowed(&Files::scores, now.scores, nullptr))
            << "scores " << describe(now.scores);
        // A cut first save leaves its file missing, which the next start rightly writes: the
        // check below needs a folder whose files were both there.
        if (temp_files_in(dir) > 0 && now.bank && now.scores) {
            cut_save = dir;
        }
    }
    // The next start removes what a cut save left, and nothing else changes.
    if (cut_save) {
        const Files before = files_in(*cut_save);
        ASSERT_EQ(run_script("quit\n", *cut_save).exit_code, 0);
        EXPECT_EQ(temp_files_in(*cut_save), 0);
        const Files after = files_in(*cut_save);
        EXPECT_TRUE(after.bank == before.bank && after.scores == before.scores);
    }
}

}  // namespace
}  // namespace ht::test
