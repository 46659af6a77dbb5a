// One run of the game: the services, the Game and its start-up, built once, and the one way
// every driver (the window loop, the browser loop, scripts, tests, fuzzing, benchmarks) steps,
// taps, presses a key and reads the state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/sprite_catalog.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/sdl/video.hpp"
#include "platform/services/announcer.hpp"
#include "platform/services/services.hpp"
#include "platform/services/storage_lock.hpp"
#include "quiz/game.hpp"
#include "screens/narrator.hpp"

namespace ht {

class Session {
  public:
    // Where the frames go: nowhere (tests), an offscreen surface made for screenshots
    // (headless), or a window.
    enum class Output { none, offscreen, window };

    struct Options {
        std::filesystem::path storage;      // the storage folder, chosen by the caller
        std::filesystem::path assets;       // holds sprites/, fonts/, sounds/, ads/
        std::optional<std::uint64_t> seed;  // a replayable run
        Clock* clock = nullptr;  // the seed source; null: from `seed`, else the wall clock
        Output output = Output::none;
        bool fullscreen = false;
        bool decode_inline = false;  // pictures decode in the frame that needs them
        Video::RendererKind renderer = Video::RendererKind::automatic;
        bool sound_device = false;  // plays through the machine's sound device
        bool mute = false;          // silent for this run; the saved switches stay
        std::string ad_unit_id;     // from the command line; empty: settings.ini's or the default
        std::string website_url;
        bool screens = true;          // false: a test registers its own kinds and screens
        std::ostream* log = nullptr;  // the lines said about files; null: standard error
        // A catalog shared by the many sessions of one process (tests, fuzzing); null: the
        // session loads the manifest under `assets`.
        const SpriteCatalog* sprites = nullptr;
        // A window the caller opened already (a page opens it in a task of its own, see
        // open_video) and keeps for longer than the session; null: the session opens its own.
        Video* video = nullptr;
        // How a player's file is picked (a test's own); null: the page's picker in a browser
        // window, none elsewhere.
        const FileImport* file_import = nullptr;
        // The calendar's clock (a test's fixed day); null: the machine's.
        Calendar::Now now;
        // Steps before the run ends by itself (fuzzing); negative: no end.
        long long step_budget = -1;
        // The game as shipped: one game per storage folder (a lock held for the run) and saves
        // written off the step. Tests leave both off: they build many sessions on one folder in
        // one process and read the files right after a step.
        bool guard_storage = false;
        // Every font and picture the screens name checked before any window opens; a missing
        // or damaged one stops the start with the file's name.
        bool check_assets = false;
    };

    // Throws std::runtime_error when the window or the assets cannot be set up.
    explicit Session(Options options);
    // The frames' output the options ask for (null for Output::none), as the session opens it;
    // `renderer_later`: see Video::open_renderer.
    static std::unique_ptr<Video> open_video(const Options& options, const SpriteCatalog& sprites,
                                             bool renderer_later = false);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session();

    // The drivers' verbs.
    void step();
    void tap(double x, double y) { game_.tap(x, y); }
    void key(std::string name) { game_.key(std::move(name)); }
    bool exit_requested() const { return game_.rt().exit_requested(); }
    // One script command; its reply without the line end (empty when it has none).
    std::string command(std::string_view line);
    // Runs a script to its end or to quit; the exit status (1 if any command was refused).
    int run_script(std::istream& in, std::ostream& out);
    // Hands the game to the window's real-time loop until it closes or the game exits (in a
    // browser, until the page closes). Needs Output::window.
    void play();

    Game& game() { return game_; }
    Runtime& rt() { return game_.rt(); }
    const Runtime& rt() const { return game_.rt(); }
    Storage& storage() { return storage_; }
    // Why this run saves nothing (its folder could not be locked), for the window; empty when
    // it saves as usual.
    const std::string& unlocked() const { return unlocked_; }
    // The end of a run told to stop (a signal, from another thread): waits for the step,
    // command or tap under way, keeps the game from taking another, and finishes the saves
    // handed over, saying any that fail. The process is to end right after.
    void finish_for_ending();
    Settings& settings() { return settings_; }
    Random& random() { return random_; }
    RecordingAudio& audio() { return audio_; }
    RecordingBrowser& browser() { return browser_; }
    HouseAds& ads() { return ads_; }
    Display& display() { return display_; }
    RecordingClipboard& clipboard() { return clipboard_; }
    Calendar& calendar() { return calendar_; }
    Services& services() { return services_; }
    // The frames' output, or null under Output::none.
    Video* video() { return video_; }

  private:
    ScriptHooks script_hooks();
    ScriptRunner& runner();
    void script_step();

    Options options_;
    std::unique_ptr<SpriteCatalog> own_sprites_;
    const SpriteCatalog& sprites_;
    Storage storage_;
    std::optional<StorageLock> lock_;  // before anything reads or writes the folder
    std::string unlocked_;
    std::mutex turn_;  // held by each step, command and tap of the game's own thread
    std::string about_url_;
    Settings settings_;
    std::unique_ptr<Clock> own_clock_;
    Random random_;
    std::unique_ptr<Video> own_video_;
    Video* video_;  // own_video_, or the caller's
    std::unique_ptr<Audio> device_;
    RecordingAudio audio_;
    RecordingBrowser browser_;
    HouseAds ads_;
    Display display_;
    RecordingClipboard clipboard_;
    Calendar calendar_;
    FileImport file_import_;
    Services services_;
    Game game_;
    std::unique_ptr<Announcer> page_announcer_;
    std::optional<Narrator> narrator_;
    std::unique_ptr<ScriptRunner> runner_;
    long long steps_ = 0;
};

}  // namespace ht
