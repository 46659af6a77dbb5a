// Horror Trivia: reads the command line, chooses the folders, and hands them to one session.
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "build_info.hpp"
#include "platform/runtime/web_trace.hpp"
#include "platform/sdl/system.hpp"
#include "platform/services/random.hpp"
#include "platform/services/signal_watch.hpp"
#include "platform/services/temp_folder.hpp"
#include "session/session.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <array>

#include "platform/sdl/asset_check.hpp"
#include "screens/asset_names.hpp"

// A page has no command line: the page reads its address fragment (web/pre.js) and hands the
// game a launch setting by name, or -1 when it has none.
EM_JS(int, ht_page_launch, (const char* name, char* out, int size), {
    const value = Module.htLaunch[UTF8ToString(name)];
    if (typeof value != 'string') {
        return -1;
    }
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});
#else
#include <CLI/CLI.hpp>

// Exit statuses, as the manual page gives them.
constexpr int kExitUsage = 2;  // the command line was wrong; nothing was started
#endif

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

// The game finds its assets from where its binary is, whatever the working folder: installed,
// under the data folder its install names; in its build folder, the assets/ the build made
// beside it. No build's own path is compiled in, so two builds of one tree are the same bytes.
std::string assets_folder(const std::string& given) {
    if (!given.empty()) {
        return given;
    }
#ifdef __EMSCRIPTEN__
    return "/assets";  // where the page puts the packed files
#else
    for (const char* relative : {HT_INSTALLED_ASSETS_REL, "assets"}) {
        if (const auto dir = beside_binary(relative);
            dir && std::filesystem::exists(*dir / "sprites" / "manifest.json")) {
            return dir->string();
        }
    }
    // Neither is there: the asset check names the installed folder as missing.
    const auto base = beside_binary(".");
    return ((base ? *base : std::filesystem::path(".")) / HT_INSTALLED_ASSETS_REL)
        .lexically_normal()
        .string();
#endif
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

Session::Options session_options(const Args& args, const std::filesystem::path& storage) {
    Session::Options o;
    o.storage = storage;
    o.assets = args.assets;
    o.seed = args.seed;
    o.output = args.headless ? Session::Output::offscreen : Session::Output::window;
    o.fullscreen = args.fullscreen;
    // HT_DECODE_INLINE=1: the benchmark's instruction counts repeat exactly.
    const char* inline_decode = std::getenv("HT_DECODE_INLINE");
    o.decode_inline = inline_decode != nullptr && std::string_view(inline_decode) == "1";
    o.renderer = args.renderer == "software"      ? Video::RendererKind::software
                 : args.renderer == "accelerated" ? Video::RendererKind::accelerated
                                                  : Video::RendererKind::automatic;
    o.sound_device = !args.headless;
    o.mute = args.mute;
    o.ad_unit_id = args.ad_unit_id;
    o.website_url = args.website_url;
    o.guard_storage = true;
    o.check_assets = true;
    return o;
}

int run_game(Session& session, const Args& args) {
    if (args.script == "-") {
        return session.run_script(std::cin, std::cout);
    }
    if (!args.script.empty()) {
        std::ifstream in(args.script);
        if (!in) {
            std::cerr << "horror-trivia: cannot read script " << args.script << "\n";
            return 2;
        }
        return session.run_script(in, std::cout);
    }
    session.play();
    return 0;
}

// A save still failing at exit is said, in the window too, and fails the run.
int run(Session& session, const Args& args) {
    const int code = run_game(session, args);
    const auto lost = session.storage().saves_lost_at_exit();
    if (!lost) {
        return code;
    }
    session.storage().warn(*lost);
    if (!args.headless) {
        tell_in_window(*lost, args.assets);
    }
    return code == 0 ? 1 : code;
}

#ifdef __EMSCRIPTEN__
// A page's start, in tasks of its own so the page answers in between (one long task would
// hold it up): the sprite list read, the assets checked a piece at a time, the window and its
// renderer, then the session made and handed the page's loop. It lives as long as the page, as the
// session and its window do.
struct WebStart {
    Args args;
    std::filesystem::path storage;
    std::unique_ptr<SpriteCatalog> sprites;
    std::unique_ptr<AssetCheck> check;
    std::unique_ptr<Video> video;
    bool renderer_open = false;
};

void say_failed_start(const std::exception& e) {
    std::cerr << "horror-trivia: " << e.what() << "\n";
    tell_in_window(e.what(), {});
}

void web_start_step(void* arg);

// The next step in a task of its own, as soon as the page has answered what waits (a posted
// message: a timer's would wait at least 4 ms, once a few have come one from another).
void next_start_step(WebStart& start) {
    emscripten_set_immediate(web_start_step, &start);
}

// The sprite list, and the check of the assets it names to come.
void read_sprites(WebStart& start) {
    start.sprites = std::make_unique<SpriteCatalog>(SpriteCatalog::load_checked(start.args.assets));
    start.check = std::make_unique<AssetCheck>(start.args.assets, *start.sprites,
                                               sprite_names_used(), font_names_used());
}

void web_start_step(void* arg) {
    auto& start = *static_cast<WebStart*>(arg);
    try {
        if (!start.sprites) {
            // A task of its own: main's task holds the runtime's own start already.
            read_sprites(start);
            next_start_step(start);
            return;
        }
        const bool checked = !start.check || [&start] {
            const TraceSpan span("check-assets");
            return start.check->step();
        }();
        if (!checked) {
            next_start_step(start);
            return;
        }
        Session::Options o = session_options(start.args, start.storage);
        o.check_assets = false;  // done, above
        o.sprites = start.sprites.get();
        if (start.check) {
            start.check.reset();
            start.video = Session::open_video(o, *start.sprites, true);
            next_start_step(start);
            return;
        }
        if (!start.renderer_open) {
            start.renderer_open = true;
            start.video->open_renderer();
            next_start_step(start);
            return;
        }
        o.video = start.video.get();
        const auto made = [&o] {
            const TraceSpan span("session");
            return new Session(std::move(o));  // NOLINT(cppcoreguidelines-owning-memory)
        };
        run(*made(), start.args);
    } catch (const std::exception& e) {
        say_failed_start(e);
    }
}

int start_in_page(const Args& args, const std::filesystem::path& storage) {
    auto* start =
        new WebStart{args, storage, nullptr, nullptr, nullptr, false};  // owned by the page
    next_start_step(*start);
    return 0;
}
#endif

#ifdef __EMSCRIPTEN__
std::optional<std::string> page_launch(const char* name) {
    std::array<char, 256> value{};
    const int length = ht_page_launch(name, value.data(), static_cast<int>(value.size()));
    if (length < 0 || length >= static_cast<int>(value.size())) {
        return std::nullopt;
    }
    return std::string(value.data(), static_cast<std::size_t>(length));
}

// The fragment's seed (digits only, checked by the page) and its script's file, as --seed and
// --script give them on a desktop.
Args page_args() {
    Args args;
    if (const auto seed = page_launch("seed")) {
        args.seed = parse_seed(*seed);
    }
    args.script = page_launch("script").value_or("");
    return args;
}
#endif

int start(Args args) {
    args.assets = assets_folder(args.assets);
    try {
        std::unique_ptr<TempFolder> temp;
        const std::filesystem::path storage = storage_folder(args, temp);
        // On the heap: the game's objects are large, and a browser build's loop outlives main.
#ifdef __EMSCRIPTEN__
        // The page owns what it starts from here on: the browser's loop runs after main has
        // returned.
        return start_in_page(args, storage);
#else
        if (args.headless && args.script.empty()) {
            std::cerr << "horror-trivia: --headless needs --script FILE or --script -\n"
                      << "Try 'horror-trivia --help' for the options.\n";
            return kExitUsage;
        }
        // Caught before SDL starts, so its own handlers (which only close the window) stay out.
        SignalWatch signals;
        const auto session = std::make_unique<Session>(session_options(args, storage));
        if (!session->unlocked().empty() && !args.headless) {
            tell_in_window(session->unlocked(), args.assets);
        }
        signals.on_signal([&session](int) { session->finish_for_ending(); });
        const int code = run(*session, args);
        signals.on_signal(nullptr);
        return code;
#endif
    } catch (const std::exception& e) {
        std::cerr << "horror-trivia: " << e.what() << "\n";
        if (!args.headless) {
            tell_in_window(e.what(), args.assets);
        }
        return 2;
    }
}

}  // namespace

#ifdef __EMSCRIPTEN__
int main() {
    return start(page_args());
}
#else
int main(int argc, char** argv) {
    CLI::App cli{"Horror Trivia: a trivia game about horror films.", "horror-trivia"};
    cli.set_help_flag("-h,--help", "Show these options and end");
    Args args;
    cli.add_option("--storage", args.storage, "Folder for scores and the question bank")
        ->type_name("DIR");
    cli.add_option("--assets", args.assets, "Folder holding the game's pictures, fonts and sounds")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory.description(""));
    cli.add_option_function<std::string>(
           "--seed",
           [&args](const std::string& text) {
               args.seed = parse_seed(text);
               if (!args.seed) {
                   throw CLI::ValidationError(
                       "--seed",
                       "takes a whole number from 0 to 18446744073709551615, not '" + text + "'");
               }
           },
           "Seed the random source (0 to 2^64 - 1): runs replay exactly")
        ->type_name("N");
    cli.add_flag("--headless", args.headless, "Run without a window (with --script)");
    cli.add_option("--script", args.script, "Read commands from FILE, or - for standard input")
        ->type_name("FILE|-");
    cli.add_option("--renderer", args.renderer, "How frames are drawn (default: auto)")
        ->type_name("software|accelerated|auto")
        ->check(CLI::IsMember({"software", "accelerated", "auto"}).description(""));
    cli.add_flag("--fullscreen", args.fullscreen, "Fill the screen");
    cli.add_flag("--mute", args.mute, "No sound");
    cli.add_option("--ad-unit-id", args.ad_unit_id, "Ad unit identifier for the banner service")
        ->type_name("ID");
    cli.add_option("--website-url", args.website_url,
                   "Web page opened from the menu (http/https; default: the game's about page)")
        ->type_name("URL");
    cli.set_version_flag(
        "--version",
        std::string("horror-trivia ") + HT_VERSION + " (commit " + HT_BUILD_COMMIT + ")",
        "Show the version and end");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) {
            return cli.exit(e);  // --help or --version, on standard output
        }
        std::cerr << "horror-trivia: " << e.what() << "\n"
                  << "Try 'horror-trivia --help' for the options.\n";
        return kExitUsage;
    }
    return start(std::move(args));
}
#endif
