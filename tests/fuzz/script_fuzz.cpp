// Fuzzes the whole script channel on a headless game: any input is a script run from the
// start screen, which must end in replies, never a crash, a hang or a sanitizer report.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/script/script_runner.hpp"
#include "quiz/game.hpp"
#include "screens/screen_table.hpp"

namespace {

namespace fs = std::filesystem;

// Steps one input may run: enough for a few games, few enough for thousands of inputs a second.
constexpr int kStepBudget = 3000;

class FixedClock final : public ht::Clock {
  public:
    std::uint64_t seed_value(std::int64_t) override { return ++calls_ * 7919; }

  private:
    std::uint64_t calls_ = 0;
};

// One storage folder for the whole fuzzing run, on tmpfs where there is one (saves fsync).
const fs::path& storage_folder() {
    static const fs::path folder = [] {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string tmpl = (base / "ht-script-fuzz-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            abort();
        }
        return fs::path(tmpl);
    }();
    return folder;
}

const ht::SpriteCatalog& sprites() {
    static const ht::SpriteCatalog catalog =
        ht::SpriteCatalog::parse(ht::read_whole_file(HT_SOURCE_DIR "/assets/sprites/manifest.json",
                                                     ht::Storage::kMaxReadBytes)
                                     .value_or(""));
    return catalog;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ht;
    // Every input starts from an empty folder, as a first run does.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(storage_folder(), ec)) {
        fs::remove_all(entry.path(), ec);
    }
    std::ostringstream log;
    Storage storage(storage_folder(), log);
    FixedClock clock;
    Random random(clock);
    random.seed(1);
    RecordingAudio audio;
    RecordingBrowser browser;
    Settings settings;
    HouseAds ads(browser, settings);
    Display display;
    RecordingClipboard clipboard;
    Calendar calendar;
    Services services{audio, storage, random, ads, browser, display, settings, clipboard, calendar};
    Game game(sprites(), services);
    install_screens(game);
    game.rt().enter_screen(kStartScreen);

    int steps = 0;
    ScriptHooks hooks;
    hooks.game_state = [&] { return game.state_json(); };
    hooks.set_field = [&](std::string_view f, std::string_view v) { return game.set_field(f, v); };
    hooks.tap = [&](double x, double y) { game.tap(x, y); };
    hooks.key = [&](std::string name) { game.key(std::move(name)); };
    hooks.screenshot = [](const std::string&) {
        return std::optional<std::string>("no screenshots while fuzzing");
    };
    hooks.step = [&] {
        if (++steps > kStepBudget) {
            game.rt().request_exit();
            return;
        }
        game.rt().step();
    };
    ScriptRunner runner(game.rt(), audio, ads, browser, hooks);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    runner.run(in, out);
    return 0;
}
