// Runs the real executable headless on a script and collects its replies.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/temp_folder.hpp"

namespace ht::test {

struct RunResult {
    int exit_code = -1;
    std::string out;  // standard output, byte for byte
    std::string err;
    std::vector<nlohmann::json> replies;
};

// Runs `horror-trivia --headless --seed SEED --storage DIR --script FILE [extra]`.
RunResult run_script(const std::string& script, const std::filesystem::path& storage,
                     const std::string& extra_args = "", int seed = 1);
// Runs the executable with the given arguments only.
RunResult run_game(const std::string& args);
// The same, behind a command such as setpriv that runs it (`prefix` ends with a space).
RunResult run_game_as(const std::string& prefix, const std::string& args);

// A file's bytes as they are; empty when it cannot be read.
std::string file_text(const std::filesystem::path& p);
// The control of the right answer to the question on show, from a state's "game".
std::string right_control(const nlohmann::json& game);

// A live headless game on `--script -`: commands go in one at a time, replies come back as
// they are written, so a test can read the state before it decides what to touch.
class Session {
  public:
    explicit Session(const std::filesystem::path& storage, int seed = 1);
    // In a window on the X display `display` (":N"), muted and drawn in software.
    Session(const std::filesystem::path& storage, const std::string& display);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A command without a reply.
    void send(const std::string& command);
    // A command with a reply.
    nlohmann::json ask(const std::string& command);
    nlohmann::json state() { return ask("state"); }
    nlohmann::json game() { return state()["game"]; }
    // Ends the run; the exit status.
    int quit();
    // Sends `signal` and waits for the end (killing a game that lingers past ten seconds); the
    // wait status as waitpid gives it.
    int stop_with(int signal);

  private:
    void start(const std::filesystem::path& storage, int seed, const std::string& display);

    int to_game_ = -1;
    FILE* from_game_ = nullptr;
    int pid_ = -1;
};

// Touches the middle of the `index`-th element of `kind` through hit-testing, as a finger
// would, then steps once; a failure where the screen has none.
void touch(Session& s, const std::string& kind, int index = 0);

}  // namespace ht::test
