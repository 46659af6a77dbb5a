// Scenario support: process spawning, reply parsing and the helpers several tests share.
#include "scenario/support.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ht::test {

namespace {

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

}  // namespace

std::string file_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string right_control(const nlohmann::json& game) {
    const int right = game["currentanswer"];
    if (right >= 5) {
        return right == 5 ? "btn_true" : "btn_false";
    }
    return std::string("btn_") + static_cast<char>('A' + right - 1);
}

RunResult run_game(const std::string& args) {
    return run_game_as("", args);
}

RunResult run_game_as(const std::string& prefix, const std::string& args) {
    TempFolder io;
    const auto out = io.path() / "out.txt";
    const auto err = io.path() / "err.txt";
    const std::string cmd = prefix + quote(HT_GAME_EXE) + " " + args + " >" + quote(out.string()) +
                            " 2>" + quote(err.string()) + " </dev/null";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = file_text(out);
    r.err = file_text(err);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) {
            r.replies.push_back(std::move(j));
        }
    }
    return r;
}

RunResult run_script(const std::string& script, const std::filesystem::path& storage,
                     const std::string& extra_args, int seed) {
    TempFolder io;
    const auto file = io.path() / "script.txt";
    std::ofstream(file) << script;
    return run_game("--headless --seed " + std::to_string(seed) + " --storage " +
                    quote(storage.string()) + " --script " + quote(file.string()) + " " +
                    extra_args);
}

Session::Session(const std::filesystem::path& storage, int seed) {
    start(storage, seed, "");
}

Session::Session(const std::filesystem::path& storage, const std::string& display) {
    start(storage, 1, display);
}

void Session::start(const std::filesystem::path& storage, int seed, const std::string& display) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string seed_text = std::to_string(seed);
    const std::string storage_text = storage.string();
    pid_ = fork();
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[1]);
        close(out[0]);
        if (display.empty()) {
            execl(HT_GAME_EXE, HT_GAME_EXE, "--headless", "--seed", seed_text.c_str(), "--storage",
                  storage_text.c_str(), "--script", "-", static_cast<char*>(nullptr));
        } else {
            setenv("DISPLAY", display.c_str(), 1);
            execl(HT_GAME_EXE, HT_GAME_EXE, "--mute", "--renderer", "software", "--seed",
                  seed_text.c_str(), "--storage", storage_text.c_str(), "--script", "-",
                  static_cast<char*>(nullptr));
        }
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    to_game_ = in[1];
    from_game_ = fdopen(out[0], "r");
}

Session::~Session() {
    if (pid_ > 0) {
        quit();
    }
}

void Session::send(const std::string& command) {
    const std::string line = command + "\n";
    if (write(to_game_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        throw std::runtime_error("the game stopped reading");
    }
}

nlohmann::json Session::ask(const std::string& command) {
    send(command);
    std::string line;
    for (int c = fgetc(from_game_); c != EOF && c != '\n'; c = fgetc(from_game_)) {
        line += static_cast<char>(c);
    }
    return nlohmann::json::parse(line);
}

int Session::stop_with(int signal) {
    kill(pid_, signal);
    int status = 0;
    // A game that takes no notice is killed after ten seconds, and its status says so.
    for (int tries = 0; tries < 1000 && waitpid(pid_, &status, WNOHANG) == 0; ++tries) {
        usleep(10000);
    }
    if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    close(to_game_);
    fclose(from_game_);
    return status;
}

int Session::quit() {
    if (pid_ <= 0) {
        return -1;
    }
    send("quit");
    close(to_game_);
    fclose(from_game_);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void touch(Session& s, const std::string& kind, int index) {
    const nlohmann::json state = s.state();
    for (const auto& e : state["elements"]) {
        if (e["kind"] == kind && index-- == 0) {
            const double x = e["x"].get<double>() + e["w"].get<double>() / 2;
            const double y = e["y"].get<double>() + e["h"].get<double>() / 2;
            s.send("tap " + std::to_string(x) + " " + std::to_string(y));
            s.send("step");
            return;
        }
    }
    ADD_FAILURE() << "no " << kind << " on " << state["screen"];
}

}  // namespace ht::test
