// The session's start-up, its drivers' verbs and the script hooks of a run.
#include "session/session.hpp"

#include <iostream>
#include <sstream>
#include <stdexcept>

#include "bank/question_bank.hpp"
#include "bank/rotation.hpp"
#include "platform/runtime/web_trace.hpp"
#include "platform/sdl/asset_check.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/loop.hpp"
#include "platform/sdl/page_announcer.hpp"
#include "platform/sdl/system.hpp"
#include "scores/high_scores.hpp"
#include "screens/asset_names.hpp"
#include "screens/narrator.hpp"
#include "screens/screen_table.hpp"
#include "session/set_files.hpp"
#include "stats/stats_file.hpp"

namespace ht {

namespace {

std::ostream& log_of(const Session::Options& o) {
    return o.log != nullptr ? *o.log : std::cerr;
}

// The page behind WEBSITE and the banner unless settings.ini names another: the about page
// shipped with the assets, as a file:// URL of this copy; in a browser, the page's own file
// beside the game's page. Empty when this copy has none.
std::string about_page_url(const std::filesystem::path& assets) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(assets);
    return "about.html";
#else
    std::error_code ec;
    const auto page = std::filesystem::absolute(assets / "about.html", ec);
    if (ec || !std::filesystem::is_regular_file(page, ec)) {
        return {};
    }
    return file_url(page.lexically_normal());
#endif
}

// Built-in defaults, then settings.ini, then the command line.
Settings load_settings(const Storage& storage, const Session::Options& o,
                       const std::string& about_url) {
    Settings settings;
    std::ostream& log = log_of(o);
    apply_settings_file(settings, storage, log);
    if (!o.ad_unit_id.empty()) {
        settings.set_ad_unit_id(o.ad_unit_id, log);
    }
    if (!o.website_url.empty()) {
        settings.set_website_url(o.website_url, log);
    }
    if (settings.website_url.empty()) {
        settings.website_url = about_url;
    }
    if (o.mute) {
        // Silent for this run only: the player's saved switches stay as they are.
        settings.music = false;
        settings.effects = false;
        settings.remember_sound = false;
    }
    return settings;
}

std::unique_ptr<Clock> make_clock(const Session::Options& o) {
    if (o.clock != nullptr) {
        return nullptr;
    }
    if (o.seed) {
        return std::make_unique<SeededClock>(*o.seed);
    }
    return std::make_unique<WallClock>();
}

std::unique_ptr<SpriteCatalog> load_own_sprites(const Session::Options& o) {
    if (o.sprites != nullptr) {
        return nullptr;
    }
    if (!o.check_assets) {
        return std::make_unique<SpriteCatalog>(SpriteCatalog::load(o.assets, log_of(o)));
    }
    auto sprites = std::make_unique<SpriteCatalog>(SpriteCatalog::load_checked(o.assets));
    const TraceSpan span("check-assets");
    check_assets(o.assets, *sprites, sprite_names_used(), font_names_used());
    return sprites;
}

std::optional<StorageLock> lock_storage(const Session::Options& o) {
    if (!o.guard_storage) {
        return std::nullopt;
    }
    return std::optional<StorageLock>(std::in_place, o.storage);
}

}  // namespace

std::unique_ptr<Video> Session::open_video(const Options& o, const SpriteCatalog& sprites,
                                           bool renderer_later) {
    if (o.output == Output::none || o.video != nullptr) {
        return nullptr;
    }
    const TraceSpan span("video");
    Video::Options v;
    v.assets = o.assets;
    v.window = o.output == Output::window;
    v.fullscreen = o.fullscreen;
    v.decode_inline = o.decode_inline;
    v.renderer = o.renderer;
    v.gamepad_mappings = o.storage / "gamecontrollerdb.txt";
    v.renderer_later = renderer_later;
    return std::make_unique<Video>(v, sprites);
}

Session::Session(Options options)
    : options_(std::move(options)),
      own_sprites_(load_own_sprites(options_)),
      sprites_(own_sprites_ ? *own_sprites_ : *options_.sprites),
      storage_(options_.storage, log_of(options_)),
      lock_(lock_storage(options_)),
      about_url_(about_page_url(options_.assets)),
      settings_(load_settings(storage_, options_, about_url_)),
      own_clock_(make_clock(options_)),
      random_(own_clock_ ? *own_clock_ : *options_.clock),
      own_video_(open_video(options_, sprites_)),
      video_(own_video_ ? own_video_.get() : options_.video),
      device_(options_.sound_device && !options_.mute
                  ? open_sdl_audio_later(options_.assets / "sounds", music_names())
                  : nullptr),
      audio_(device_.get()),
      browser_(options_.output == Output::window ? RecordingBrowser::Opener{open_in_system_browser}
                                                 : RecordingBrowser::Opener{},
               about_url_),
      ads_(browser_, settings_),
      display_([this] {
          if (video_) {
              video_->keep_awake();
          }
      }),
      clipboard_(options_.output == Output::window
                     ? RecordingClipboard::Writer{put_on_system_clipboard}
                     : RecordingClipboard::Writer{}),
      calendar_(options_.now),
      file_import_(options_.file_import != nullptr     ? *options_.file_import
                   : options_.output == Output::window ? own_set_import(options_.storage)
                                                       : FileImport{}),
      services_{audio_,   storage_,  random_,    ads_,      browser_,
                display_, settings_, clipboard_, calendar_, file_import_},
      game_(sprites_, services_),
      // The page's screen reader and motion preference belong to a window; a test or a headless
      // run has neither (under node there is no page at all).
      page_announcer_(options_.output == Output::window ? make_page_announcer() : nullptr) {
    // The sets beside the built-in one are read when first needed (a page has them only once
    // its later files are in); the default game never reads them.
    game_.shelf.read = [assets = options_.assets, own = options_.storage / "sets"] {
        return read_question_sets(assets / "sets", own);
    };
    game_.shelf.wanted = settings_.sets.value_or(std::vector<std::string>{});
    // Only a page has a screen reader to tell; elsewhere the narrator would talk to no one.
    if (page_announcer_) {
        narrator_.emplace(game_, *page_announcer_);
    }
    // A folder this run cannot lock may be another copy's: play, but leave its files alone.
    // A folder that is missing was said already, and nothing can be saved there anyway.
    std::error_code ec;
    if (lock_ && !lock_->held() && std::filesystem::is_directory(options_.storage, ec)) {
        storage_.save_nothing();
        unlocked_ = "cannot lock the storage folder (" + lock_->why_not() +
                    "): playing, but nothing is saved this run; make the file yours, or remove "
                    "it while no other copy of the game runs";
        storage_.warn(unlocked_);
    }
    // Saves that a crash cut short leave their temporary files; nothing else removes them.
    // Only under the lock: another game's save in progress looks just the same.
    if (!lock_ || lock_->held()) {
        storage_.remove_stale_temp_files({kBankFileName, kScoresFileName, kStatsFileName,
                                          Settings::kFileName, kShownFileName, "qbank22-*.txt",
                                          "reports.txt"});
    }
    storage_.set_after_save(flush_user_storage);
    if (options_.guard_storage) {
        storage_.write_in_background();  // no fsync inside a step
    }
    random_.seed(options_.seed ? *options_.seed
                               : (own_clock_ ? *own_clock_ : *options_.clock).seed_value(0));
    audio_.set_on(SoundKind::music, settings_.music);
    audio_.set_on(SoundKind::effects, settings_.effects);
    const bool system_reduced =
        options_.output == Output::window && system_prefers_reduced_motion();
    game_.rt().set_reduced_motion(!settings_.motion.value_or(!system_reduced));
    if (options_.screens) {
        install_screens(game_);
        game_.rt().enter_screen(kStartScreen);
    }
    if (video_) {
        video_->on_pointer([this](std::optional<PointerAt> at) { game_.rt().set_pointer(at); });
    }
}

Session::~Session() = default;

void Session::finish_for_ending() {
    turn_.lock();  // never let go: the process ends right after
    if (const auto lost = storage_.saves_lost_at_exit()) {
        storage_.warn(*lost);
    }
}

void Session::step() {
    if (options_.step_budget >= 0 && ++steps_ > options_.step_budget) {
        game_.rt().request_exit();
        return;
    }
    game_.rt().step();
}

std::string Session::command(std::string_view line) {
    std::ostringstream out;
    if (!runner().run_line(line, out)) {
        game_.rt().request_exit();
    }
    std::string reply = out.str();
    if (!reply.empty() && reply.back() == '\n') {
        reply.pop_back();
    }
    return reply;
}

int Session::run_script(std::istream& in, std::ostream& out) {
    runner().run(in, out, &turn_);
    return runner().had_error() ? 1 : 0;
}

void Session::play() {
    if (options_.output != Output::window) {
        throw std::logic_error("play needs a window");
    }
    LoopHooks loop;
    loop.step = [this] {
        const std::lock_guard turn(turn_);
        step();
    };
    loop.should_exit = [this] {
        if (!exit_requested()) {
            return false;
        }
        storage_.flush();  // a page's loop takes no more frames to write them in
        return true;
    };
    loop.tap = [this](double x, double y) {
        const std::lock_guard turn(turn_);
        tap(x, y);
    };
    loop.key = [this](std::string name) {
        const std::lock_guard turn(turn_);
        key(std::move(name));
    };
    loop.present = [this] { return video_->present(game_.rt().draw_list()); };
    // The saves a page keeps from its steps first, then the sounds (a decode is only started
    // here, the browser's decoder does it off the page's thread: a sting asked for by a tap is
    // not kept waiting behind the next screen's pictures), the pictures and texts, and the
    // built-in questions (the step that opens the quiz on a fresh profile copies them instead
    // of parsing them).
    loop.work_ahead = [this] {
        return storage_.write_one_waiting() || (device_ && decode_sound_ahead(*device_)) ||
               video_->work_ahead() || parse_builtin_ahead(game_.bank);
    };
    loop.press = [this](const std::string& kind, int index) {
        const std::lock_guard turn(turn_);
        press_control(game_, kind, index);
    };
    loop.focus = [this](const std::string& kind, int index) {
        const std::lock_guard turn(turn_);
        focus_control(game_, kind, index);
    };
    // A game the player holds stays silent when its window comes back.
    loop.pause = [this](bool paused) {
        audio_.set_paused(paused || game_.rt().held());
        if (paused) {
            storage_.flush();  // a hidden page may be closed before its next frame
        }
    };
    loop.files_present = [this] { return video_->files_present(game_.rt().draw_list()); };
    loop.files_arrived = [this] { return device_ && load_arrived_sound(*device_); };
    if (runner_) {
        loop.command = [this](std::string_view line) {
            const std::lock_guard turn(turn_);
            return command(line);
        };
    }
    run_realtime(*video_, loop);
}

// One scripted step; with a window it is shown, and closing the window ends the run.
void Session::script_step() {
    step();
    if (options_.output != Output::window) {
        return;
    }
    const bool open = video_->poll([this](double x, double y) { tap(x, y); },
                                   [this](std::string name) { key(std::move(name)); });
    if (!open) {
        game_.rt().request_exit();
    }
    video_->present(game_.rt().draw_list());
}

ScriptHooks Session::script_hooks() {
    ScriptHooks hooks;
    hooks.game_state = [this] { return game_.state_json(); };
    hooks.set_field = [this](std::string_view f, std::string_view v) {
        return game_.set_field(f, v);
    };
    hooks.tap = [this](double x, double y) { tap(x, y); };
    hooks.key = [this](std::string name) { key(std::move(name)); };
    if (video_) {
        hooks.pad = [this](const std::string& button) {
            return video_->press_pad(button, [this](std::string name) { key(std::move(name)); });
        };
    }
    hooks.screenshot = [this](const std::string& file) -> std::optional<std::string> {
        if (!video_) {
            return std::string("no pictures in this run");
        }
        return video_->screenshot(game_.rt().draw_list(), file);
    };
    hooks.step = [this] { script_step(); };
    hooks.before_reply = [this] { storage_.flush(); };
    hooks.clipboard = [this] { return clipboard_.last(); };
    hooks.play = [this]() -> std::optional<std::string> {
        if (options_.output != Output::window) {
            return std::string("play needs a window");
        }
        play();
        return std::nullopt;
    };
    return hooks;
}

// Made on first use and kept: a browser's loop outlives the script and still takes commands.
ScriptRunner& Session::runner() {
    if (!runner_) {
        runner_ =
            std::make_unique<ScriptRunner>(game_.rt(), audio_, ads_, browser_, script_hooks());
    }
    return *runner_;
}

}  // namespace ht
