// Horror Trivia: reads the command line, picks the window or headless backend, runs the game.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "bank/question_bank.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/sdl/audio.hpp"
#include "platform/sdl/loop.hpp"
#include "platform/sdl/page_announcer.hpp"
#include "platform/sdl/system.hpp"
#include "platform/sdl/video.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/temp_folder.hpp"
#include "quiz/game.hpp"
#include "scores/high_scores.hpp"
#include "screens/narrator.hpp"
#include "screens/screen_table.hpp"
#include "stats/stats_file.hpp"

namespace {

using namespace ht;

struct Args {
    std::string storage;
    std::string assets;  // empty: the installed assets beside the binary, else the source tree
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;
    std::string renderer = "auto";
    bool fullscreen = false;
    bool mute = false;
    std::string ad_unit_id;
    std::string website_url;
};

// An installed game finds its assets relative to its own binary, from any working folder; a
// game run from its build folder uses the source tree's.
std::string assets_folder(const std::string& given) {
    if (!given.empty()) {
        return given;
    }
    if (const auto installed = beside_binary(HT_INSTALLED_ASSETS_REL);
        installed && std::filesystem::exists(*installed / "sprites" / "manifest.json")) {
        return installed->string();
    }
    return HT_DEFAULT_ASSETS_DIR;
}

SpriteCatalog load_sprites(const std::filesystem::path& assets) {
    if (const auto manifest =
            read_whole_file(assets / "sprites" / "manifest.json", Storage::kMaxReadBytes)) {
        return SpriteCatalog::parse(*manifest);
    }
    std::cerr << "horror-trivia: no sprite manifest under " << assets << "; pictures are missing\n";
    return {};
}

// --storage, else the per-user folder; a headless run, or a machine with no per-user folder,
// gets a fresh temporary one (never the working folder), kept in `temp` and removed at exit.
std::filesystem::path storage_folder(const Args& args, std::unique_ptr<TempFolder>& temp) {
    std::filesystem::path dir;
    if (!args.storage.empty()) {
        dir = args.storage;
    } else if (const auto user = args.headless ? std::nullopt : user_storage_dir()) {
        dir = *user;
    } else {
        if (!args.headless) {
            std::cerr << "horror-trivia: no storage folder; scores are kept for this run only\n";
        }
        temp = std::make_unique<TempFolder>();
        return temp->path();
    }
    std::error_code ec;
    if (std::filesystem::create_directories(dir, ec); ec) {
        std::cerr << "horror-trivia: cannot make the storage folder " << dir << " (" << ec.message()
                  << "); nothing is saved this run\n";
    }
    return dir;
}

// The page behind WEBSITE and the banner unless settings.ini names another: the about page
// shipped with the assets, as a file:// URL of this copy; in a browser, the page's own file
// beside the game's page. Empty when this copy has none.
std::string about_page_url(const std::string& assets) {
#ifdef __EMSCRIPTEN__
    static_cast<void>(assets);
    return "about.html";
#else
    std::error_code ec;
    const auto page = std::filesystem::absolute(std::filesystem::path(assets) / "about.html", ec);
    if (ec || !std::filesystem::is_regular_file(page, ec)) {
        return {};
    }
    return file_url(page.lexically_normal());
#endif
}

// Built-in defaults, then settings.ini, then the command line.
Settings load_settings(const Storage& storage, const Args& args, const std::string& about_url) {
    Settings settings;
    if (const auto ini = storage.read_text(Settings::kFileName)) {
        settings.apply_ini(*ini, std::cerr);
    }
    if (!args.ad_unit_id.empty()) {
        settings.set_ad_unit_id(args.ad_unit_id, std::cerr);
    }
    if (!args.website_url.empty()) {
        settings.set_website_url(args.website_url, std::cerr);
    }
    if (settings.website_url.empty()) {
        settings.website_url = about_url;
    }
    if (args.mute) {
        // Silent for this run only: the player's saved switches stay as they are.
        settings.music = false;
        settings.effects = false;
        settings.remember_sound = false;
    }
    return settings;
}

std::unique_ptr<Clock> make_clock(const Args& args) {
    if (args.seed) {
        return std::make_unique<SeededClock>(*args.seed);
    }
    return std::make_unique<WallClock>();
}

Video::Options video_options(const Args& args, const Storage& storage) {
    Video::Options o;
    o.gamepad_mappings = storage.path_of("gamecontrollerdb.txt");
    o.assets = args.assets;
    o.window = !args.headless;
    o.fullscreen = args.fullscreen;
    // HT_DECODE_INLINE=1: the benchmark's instruction counts repeat exactly.
    const char* inline_decode = std::getenv("HT_DECODE_INLINE");
    o.decode_inline = inline_decode != nullptr && std::string_view(inline_decode) == "1";
    o.renderer = args.renderer == "software"      ? Video::RendererKind::software
                 : args.renderer == "accelerated" ? Video::RendererKind::accelerated
                                                  : Video::RendererKind::automatic;
    return o;
}

// Everything one run of the game owns, built in dependency order.
class App {
  public:
    explicit App(const Args& args)
        : args_(args),
          sprites_(load_sprites(args.assets)),
          storage_(storage_folder(args, temp_)),
          about_url_(about_page_url(args.assets)),
          settings_(load_settings(storage_, args, about_url_)),
          clock_(make_clock(args)),
          random_(*clock_),
          video_(video_options(args, storage_), sprites_),
          device_(args.headless || args.mute
                      ? nullptr
                      : open_sdl_audio_later(std::filesystem::path(args_.assets) / "sounds",
                                             music_names())),
          audio_(device_.get()),
          browser_(args.headless ? RecordingBrowser::Opener{}
                                 : RecordingBrowser::Opener{open_in_system_browser},
                   about_url_),
          ads_(browser_, settings_),
          display_([this] { video_.keep_awake(); }),
          clipboard_(args.headless ? RecordingClipboard::Writer{}
                                   : RecordingClipboard::Writer{put_on_system_clipboard}),
          services_{audio_,   storage_,  random_,    ads_,     browser_,
                    display_, settings_, clipboard_, calendar_},
          game_(sprites_, services_),
          page_announcer_(make_page_announcer()) {
        // Only a page has a screen reader to tell; elsewhere the narrator would talk to no one.
        if (page_announcer_) {
            narrator_.emplace(game_, *page_announcer_);
        }
        // Saves that a crash cut short leave their temporary files; nothing else removes them.
        storage_.remove_stale_temp_files({kBankFileName, kScoresFileName, kStatsFileName});
        storage_.set_after_save(flush_user_storage);
        random_.seed(args.seed ? *args.seed : clock_->seed_value(0));
        audio_.set_on(SoundKind::music, settings_.music);
        audio_.set_on(SoundKind::effects, settings_.effects);
        game_.rt().set_reduced_motion(!settings_.motion.value_or(!system_prefers_reduced_motion()));
        install_screens(game_);
        game_.rt().enter_screen(kStartScreen);
        video_.on_pointer([this](std::optional<PointerAt> at) { game_.rt().set_pointer(at); });
    }

    int run() {
        if (!args_.script.empty()) {
            return run_script();
        }
        if (args_.headless) {
            std::cerr << "horror-trivia: --headless needs --script FILE or --script -\n";
            return 2;
        }
        play();
        return 0;
    }

  private:
    void tap(double x, double y) { game_.tap(x, y); }
    void key(std::string name) { game_.key(std::move(name)); }

    // The window, the mouse and the clock drive the game until it exits or the window closes.
    void play() {
        LoopHooks loop;
        loop.step = [this] { game_.rt().step(); };
        loop.should_exit = [this] { return game_.rt().exit_requested(); };
        loop.tap = [this](double x, double y) { tap(x, y); };
        loop.key = [this](std::string name) { key(std::move(name)); };
        loop.present = [this] { video_.present(game_.rt().draw_list()); };
        loop.press = [this](const std::string& kind, int index) {
            press_control(game_, kind, index);
        };
        // A game the player holds stays silent when its window comes back.
        loop.pause = [this](bool paused) { audio_.set_paused(paused || game_.rt().held()); };
        loop.files_present = [this] { return video_.files_present(game_.rt().draw_list()); };
        loop.files_arrived = [this] { return device_ && load_arrived_sound(*device_); };
        if (runner_) {
            loop.command = [this](std::string_view line) {
                std::ostringstream out;
                if (!runner_->run_line(line, out)) {
                    game_.rt().request_exit();
                }
                std::string reply = out.str();
                if (!reply.empty() && reply.back() == '\n') {
                    reply.pop_back();
                }
                return reply;
            };
        }
        run_realtime(video_, loop);
    }

    // One scripted step; with a window it is shown, and closing the window ends the run.
    void script_step() {
        game_.rt().step();
        if (args_.headless) {
            return;
        }
        const bool open = video_.poll([this](double x, double y) { tap(x, y); },
                                      [this](std::string name) { key(std::move(name)); });
        if (!open) {
            game_.rt().request_exit();
        }
        video_.present(game_.rt().draw_list());
    }

    ScriptHooks script_hooks() {
        ScriptHooks hooks;
        hooks.game_state = [this] { return game_.state_json(); };
        hooks.set_field = [this](std::string_view f, std::string_view v) {
            return game_.set_field(f, v);
        };
        hooks.tap = [this](double x, double y) { tap(x, y); };
        hooks.key = [this](std::string name) { key(std::move(name)); };
        hooks.pad = [this](const std::string& button) {
            return video_.press_pad(button, [this](std::string name) { key(std::move(name)); });
        };
        hooks.screenshot = [this](const std::string& file) {
            return video_.screenshot(game_.rt().draw_list(), file);
        };
        hooks.step = [this] { script_step(); };
        hooks.clipboard = [this] { return clipboard_.last(); };
        hooks.play = [this]() -> std::optional<std::string> {
            if (args_.headless) {
                return std::string("play needs a window");
            }
            play();
            return std::nullopt;
        };
        return hooks;
    }

    // The runner is kept: a browser's loop outlives this call and still takes commands.
    int run_script() {
        runner_ =
            std::make_unique<ScriptRunner>(game_.rt(), audio_, ads_, browser_, script_hooks());
        if (args_.script == "-") {
            runner_->run(std::cin, std::cout);
        } else {
            std::ifstream in(args_.script);
            if (!in) {
                std::cerr << "horror-trivia: cannot read script " << args_.script << "\n";
                return 2;
            }
            runner_->run(in, std::cout);
        }
        return runner_->had_error() ? 1 : 0;
    }

    Args args_;
    SpriteCatalog sprites_;
    std::unique_ptr<TempFolder> temp_;
    Storage storage_;
    std::string about_url_;
    Settings settings_;
    std::unique_ptr<Clock> clock_;
    Random random_;
    Video video_;
    std::unique_ptr<Audio> device_;
    RecordingAudio audio_;
    RecordingBrowser browser_;
    HouseAds ads_;
    Display display_;
    RecordingClipboard clipboard_;
    Calendar calendar_;
    Services services_;
    Game game_;
    std::unique_ptr<Announcer> page_announcer_;
    std::optional<Narrator> narrator_;
    std::unique_ptr<ScriptRunner> runner_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Horror Trivia: a trivia game about horror films."};
    Args args;
    cli.add_option("--storage", args.storage, "Folder for scores and the question bank");
    cli.add_option("--assets", args.assets, "Folder holding the game's pictures, fonts and sounds")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--seed", args.seed, "Seed the random source: runs replay exactly");
    cli.add_flag("--headless", args.headless, "Run without a window (with --script)");
    cli.add_option("--script", args.script, "Read commands from FILE, or - for standard input");
    cli.add_option("--renderer", args.renderer, "software, accelerated or auto")
        ->check(CLI::IsMember({"software", "accelerated", "auto"}));
    cli.add_flag("--fullscreen", args.fullscreen, "Fill the screen");
    cli.add_flag("--mute", args.mute, "No sound");
    cli.add_option("--ad-unit-id", args.ad_unit_id, "Ad unit identifier for the banner service");
    cli.add_option("--website-url", args.website_url,
                   "Web page opened from the menu (http/https; default: the game's about page)");
    cli.set_version_flag("--version", std::string("horror-trivia ") + HT_VERSION);
    CLI11_PARSE(cli, argc, argv);
    args.assets = assets_folder(args.assets);
    try {
        // On the heap: the game's objects are large, and a browser build's loop outlives main.
#ifdef __EMSCRIPTEN__
        // The page owns it from here on: the browser's loop leaves main by unwinding, and with
        // WebAssembly exceptions that unwinding runs destructors, so nothing on this stack may
        // own what the loop still uses.
        App* const app = new App(args);  // NOLINT(cppcoreguidelines-owning-memory)
#else
        const auto app = std::make_unique<App>(args);
#endif
        return app->run();
    } catch (const std::exception& e) {
        std::cerr << "horror-trivia: " << e.what() << "\n";
        return 2;
    }
}
