// Runs the real executable headless on a script and collects its replies.
#pragma once

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace ht::test {

struct RunResult {
    int exit_code = -1;
    std::string out;  // standard output, byte for byte
    std::string err;
    std::vector<nlohmann::json> replies;
};

// A fresh storage folder per test, removed afterwards.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Runs `horror-trivia --headless --seed SEED --storage DIR --script FILE [extra]`.
RunResult run_script(const std::string& script, const std::filesystem::path& storage,
                     const std::string& extra_args = "", int seed = 1);
// Runs the executable with the given arguments only.
RunResult run_game(const std::string& args);

}  // namespace ht::test
