// Scenario support: process spawning and reply parsing.
#include "scenario/support.hpp"

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ht::test {

namespace {

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

}  // namespace

TempFolder::TempFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ht-scenario-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
}

TempFolder::~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

RunResult run_game(const std::string& args) {
    TempFolder io;
    const auto out = io.path() / "out.txt";
    const auto err = io.path() / "err.txt";
    const std::string cmd = quote(HT_GAME_EXE) + " " + args + " >" + quote(out.string()) + " 2>" +
                            quote(err.string()) + " </dev/null";
    RunResult r;
    const int status = std::system(cmd.c_str());
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(out);
    r.err = slurp(err);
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

}  // namespace ht::test
