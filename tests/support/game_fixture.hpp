// A whole Game on real files in a temporary storage folder, with recording services and a
// fixed seed, for tests that drive the runtime in-process.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quiz/game.hpp"

namespace ht::test {

inline const SpriteCatalog& real_sprites() {
    static const SpriteCatalog catalog = [] {
        return SpriteCatalog::parse(
            read_whole_file(HT_SOURCE_DIR "/assets/sprites/manifest.json", Storage::kMaxReadBytes)
                .value_or(""));
    }();
    return catalog;
}

class FixedClock final : public Clock {
  public:
    std::uint64_t seed_value() override { return ++calls * 7919; }
    std::uint64_t calls = 0;
};

// One bank record as the bank file holds it.
inline QuestionRecord mc_record(const std::string& q, const std::string& right,
                                const std::string& w1, const std::string& w2,
                                const std::string& w3) {
    return {q, " ", " ", right, w1, w2, w3, "1", "1", "1"};
}

inline QuestionRecord tf_record(const std::string& q, int value) {
    return {q, " ", " ", "True", "False", "-", "-", std::to_string(value), "2", "1"};
}

inline std::string bank_text(const std::vector<QuestionRecord>& records) {
    std::string out;
    for (const auto& r : records) {
        for (const auto& f : r) {
            out += f;
            out += '\n';
        }
    }
    return out;
}

struct GameFixture {
    GameFixture() : GameFixture(make_temp()) {}
    explicit GameFixture(std::filesystem::path dir)
        : folder(std::move(dir)),
          storage(folder),
          random(clock),
          services{audio, storage, random, ads, browser, display, settings},
          game(real_sprites(), services) {
        random.seed(1);
    }
    ~GameFixture() {
        std::error_code ec;
        std::filesystem::remove_all(owned, ec);
    }
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    static std::filesystem::path make_temp() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ht-game-XXXXXX").string();
        return mkdtemp(tmpl.data());
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            game.rt().step();
        }
    }
    Runtime& rt() { return game.rt(); }
    GameState& gs() { return game.state; }

    std::filesystem::path folder;
    std::filesystem::path owned = folder;
    Storage storage;
    FixedClock clock;
    Random random;
    RecordingAudio audio;
    HouseAds ads;
    RecordingBrowser browser;
    Display display;
    Settings settings;
    Services services;
    Game game;
};

}  // namespace ht::test
