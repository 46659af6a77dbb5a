// A whole game session on real files in a temporary storage folder, with recording services and
// a fixed seed, for tests that drive the runtime in-process.
#pragma once

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/temp_folder.hpp"
#include "quiz/game.hpp"
#include "session/session.hpp"

namespace ht::test {

// Loaded once for every session of the test process.
inline const SpriteCatalog& real_sprites() {
    static const SpriteCatalog catalog = SpriteCatalog::load(HT_SOURCE_DIR "/assets", std::cerr);
    return catalog;
}

class FixedClock final : public Clock {
  public:
    std::uint64_t seed_value(std::int64_t) override { return ++calls * 7919; }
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
    // With `screens`, the game's own screens are installed and the start screen entered, as the
    // game starts; without, the test registers what it needs.
    explicit GameFixture(bool screens = false)
        : GameFixture(std::make_unique<TempFolder>("ht-game"), {}, screens) {}
    // Storage in a folder the test owns (it may not even exist).
    explicit GameFixture(std::filesystem::path dir) : GameFixture(nullptr, std::move(dir), false) {}
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            session.step();
        }
    }
    // Steps until `done` holds, at most `max_steps`; whether it came to hold.
    template <class Predicate>
    bool step_until(int max_steps, Predicate done) {
        for (int i = 0; i < max_steps && !done(); ++i) {
            session.step();
        }
        return done();
    }
    Runtime& rt() { return game.rt(); }
    GameState& gs() { return game.state; }
    // Puts a question of the given right answer on show, as a draw leaves it: its controls
    // shown, the others hidden, answers taken again.
    void pose(int currentanswer) {
        gs().currentanswer = currentanswer;
        gs().doublescoreprevention = 0;
        const bool tf = currentanswer >= 5;
        for (const char* k : {"btn_A", "btn_B", "btn_C", "btn_D"}) {
            rt().first(k)->visible = !tf;
        }
        rt().first("btn_true")->visible = tf;
        rt().first("btn_false")->visible = tf;
    }

  private:
    GameFixture(std::unique_ptr<TempFolder> t, std::filesystem::path dir, bool screens)
        : temp(std::move(t)),
          folder(temp ? temp->path() : std::move(dir)),
          session(options(folder, clock, screens)),
          game(session.game()),
          storage(session.storage()),
          random(session.random()),
          audio(session.audio()),
          browser(session.browser()),
          settings(session.settings()),
          ads(session.ads()),
          display(session.display()),
          clipboard(session.clipboard()),
          calendar(session.calendar()),
          services(session.services()) {}

    static Session::Options options(const std::filesystem::path& folder, Clock& clock,
                                    bool screens) {
        Session::Options o;
        o.storage = folder;
        o.assets = HT_SOURCE_DIR "/assets";
        o.seed = 1;
        o.clock = &clock;
        o.screens = screens;
        o.sprites = &real_sprites();
        o.now = [] { return std::time_t{1798200000}; };  // 2026-12-25 noon UTC
        return o;
    }

    std::unique_ptr<TempFolder> temp;

  public:
    std::filesystem::path folder;
    FixedClock clock;
    Session session;
    Game& game;
    Storage& storage;
    Random& random;
    RecordingAudio& audio;
    RecordingBrowser& browser;
    Settings& settings;
    HouseAds& ads;
    Display& display;
    RecordingClipboard& clipboard;
    Calendar& calendar;
    Services& services;
};

}  // namespace ht::test
