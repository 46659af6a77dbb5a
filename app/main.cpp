// Horror Trivia: reads the command line, picks the window or headless backend, runs the game.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

#include "bank/question_bank.hpp"
#include "platform/script/script_runner.hpp"
#include "platform/sdl/system.hpp"
#include "platform/sdl/video.hpp"
#include "quiz/game.hpp"
#include "scores/high_scores.hpp"
#include "screens/screen_table.hpp"

namespace {

struct Args {
    std::string storage;
    std::string assets = HT_DEFAULT_ASSETS_DIR;
    std::optional<std::uint64_t> seed;
    bool headless = false;
    std::string script;
    std::string renderer = "auto";
    bool fullscreen = false;
    bool mute = false;
    std::string ad_unit_id;
    std::string website_url;
};

// A headless run without --storage gets a fresh folder of its own, removed at the end.
class TempDir {
  public:
    TempDir() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "horror-trivia-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) {
            path_ = tmpl;
        }
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

int run(const Args& args) {
    using namespace ht;
    const std::filesystem::path assets(args.assets);

    SpriteCatalog sprites;
    if (const auto manifest =
            read_whole_file(assets / "sprites" / "manifest.json", Storage::kMaxReadBytes)) {
        sprites = SpriteCatalog::parse(*manifest);
    } else {
        std::cerr << "horror-trivia: no sprite manifest under " << assets
                  << "; pictures are missing\n";
    }

    std::unique_ptr<TempDir> temp;
    std::filesystem::path storage_dir;
    if (!args.storage.empty()) {
        storage_dir = args.storage;
    } else if (args.headless) {
        temp = std::make_unique<TempDir>();
        storage_dir = temp->path();
    } else if (const auto dir = user_storage_dir()) {
        storage_dir = *dir;
    } else {
        // Never the working folder: play on with files that last for this run only.
        std::cerr << "horror-trivia: no storage folder; scores are kept for this run only\n";
        temp = std::make_unique<TempDir>();
        storage_dir = temp->path();
    }
    std::error_code ec;
    if (std::filesystem::create_directories(storage_dir, ec); ec) {
        std::cerr << "horror-trivia: cannot make the storage folder " << storage_dir << " ("
                  << ec.message() << "); nothing is saved this run\n";
    }
    Storage storage(storage_dir);
    // Saves that a crash cut short leave their temporary files; nothing else will remove them.
    storage.remove_stale_temp_files({kBankFileName, kScoresFileName});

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

    const Runtime* runtime = nullptr;
    std::unique_ptr<Clock> clock;
    if (args.seed) {
        clock = std::make_unique<SeededClock>(
            *args.seed, [&runtime] { return runtime != nullptr ? runtime->now() : 0; });
    } else {
        clock = std::make_unique<WallClock>();
    }
    Random random(*clock);
    random.seed(args.seed ? *args.seed : clock->seed_value());

    Video::Options vopts;
    vopts.assets = assets;
    vopts.window = !args.headless;
    vopts.fullscreen = args.fullscreen;
    vopts.renderer = args.renderer == "software"      ? Video::RendererKind::software
                     : args.renderer == "accelerated" ? Video::RendererKind::accelerated
                                                      : Video::RendererKind::automatic;
    Video video(vopts, sprites);

    std::unique_ptr<Audio> device;
    if (!args.headless && !args.mute) {
        device = open_sdl_audio(assets / "sounds", music_names());
    }
    RecordingAudio audio(device.get());
    HouseAds ads;
    RecordingBrowser browser(args.headless ? RecordingBrowser::Opener{}
                                           : RecordingBrowser::Opener{open_in_system_browser});
    Display display([&video] { video.keep_awake(); });

    Services services{audio, storage, random, ads, browser, display, settings};
    Game game(sprites, services);
    runtime = &game.rt();
    install_screens(game);
    game.rt().set_overlay([&ads](DrawList& list) {
        const auto& b = ads.banner();
        if (b.shown) {
            list.cmds.emplace_back(BannerCmd{b.image, b.x, b.y, b.w, b.h});
        }
    });
    game.rt().enter_screen(kStartScreen);

    // A tap on the banner belongs to the banner, as with a native ad view.
    const auto tap = [&](double x, double y) {
        if (ads.hit(x, y)) {
            browser.open(settings.website_url);
        } else {
            game.rt().queue_release(x, y);
        }
    };
    const auto key = [&](std::string name) { game.rt().queue_key(std::move(name)); };
    LoopHooks loop;
    loop.step = [&] { game.rt().step(); };
    loop.should_exit = [&] { return game.rt().exit_requested(); };
    loop.tap = tap;
    loop.key = key;
    loop.present = [&] { video.present(game.rt().draw_list()); };

    if (!args.script.empty()) {
        ScriptHooks hooks;
        hooks.game_state = [&] { return game.state_json(); };
        hooks.set_field = [&](std::string_view f, std::string_view v) {
            return game.set_field(f, v);
        };
        hooks.tap = tap;
        hooks.screenshot = [&](const std::string& file) {
            return video.screenshot(game.rt().draw_list(), file);
        };
        hooks.step = [&] {
            game.rt().step();
            if (!args.headless) {
                // Closing the window ends a scripted run as it ends a played one.
                if (!video.poll(tap, key)) {
                    game.rt().request_exit();
                }
                video.present(game.rt().draw_list());
            }
        };
        hooks.play = [&]() -> std::optional<std::string> {
            if (args.headless) {
                return std::string("play needs a window");
            }
            run_realtime(video, loop);
            return std::nullopt;
        };
        ScriptRunner runner(game.rt(), audio, ads, browser, hooks);
        if (args.script == "-") {
            runner.run(std::cin, std::cout);
        } else {
            std::ifstream in(args.script);
            if (!in) {
                std::cerr << "horror-trivia: cannot read script " << args.script << "\n";
                return 2;
            }
            runner.run(in, std::cout);
        }
        return runner.had_error() ? 1 : 0;
    }
    if (args.headless) {
        std::cerr << "horror-trivia: --headless needs --script FILE or --script -\n";
        return 2;
    }
    run_realtime(video, loop);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Horror Trivia: a trivia game about horror films."};
    Args args;
    app.add_option("--storage", args.storage, "Folder for scores and the question bank");
    app.add_option("--assets", args.assets, "Folder holding the game's pictures, fonts and sounds")
        ->check(CLI::ExistingDirectory);
    app.add_option("--seed", args.seed, "Seed the random source: runs replay exactly");
    app.add_flag("--headless", args.headless, "Run without a window (with --script)");
    app.add_option("--script", args.script, "Read commands from FILE, or - for standard input");
    app.add_option("--renderer", args.renderer, "software, accelerated or auto")
        ->check(CLI::IsMember({"software", "accelerated", "auto"}));
    app.add_flag("--fullscreen", args.fullscreen, "Fill the screen");
    app.add_flag("--mute", args.mute, "No sound");
    app.add_option("--ad-unit-id", args.ad_unit_id, "Ad unit identifier for the banner service");
    app.add_option("--website-url", args.website_url, "Web page opened from the menu (http/https)");
    app.set_version_flag("--version", std::string("horror-trivia ") + HT_VERSION);
    CLI11_PARSE(app, argc, argv);
    try {
        return run(args);
    } catch (const std::exception& e) {
        std::cerr << "horror-trivia: " << e.what() << "\n";
        return 2;
    }
}
