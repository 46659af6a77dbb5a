// The main menu, laid out for a phone held sideways: the title across the top, START under it
// between DAILY and STATS, HIGH SCORES under START between SETS and HELP, WEBSITE and EXIT in
// the row below, where the thumbs reach.
#include "quiz/daily_round.hpp"
#include "quiz/resets.hpp"
#include "quiz/sound_switches.hpp"
#include "screens/depths.hpp"
#include "screens/fades.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"

namespace ht {

namespace {

constexpr int kJinglePriority = 10;
constexpr int kJingles = 5;  // intro1 to intro5; a draw of 0 plays none, one chance in six

class menu_title final : public GameElement {
  public:
    void on_create() override { set_sprite("spr_title"); }
};

// A new game: the reset, a start jingle, then the level fade to the first level screen.
class btn_start final : public PictureControl {
  public:
    // Return on the menu starts a game, whatever stands before START in reading order.
    bool is_first_focus() const override { return true; }
    void on_release() override {
        Game& g = game();
        reset_for_new_game(g);
        start_ordinary_game(g);
        const int jingle = g.svc().random.irandom(kJingles);
        if (jingle > 0) {
            g.svc().audio.play("intro" + std::to_string(jingle), kJinglePriority);
        }
        rt().create("fade_to_ad", 0, 0);
        rt().set_timer("fade_to_ad", 0, kScreenChangeSteps);
    }
};

class btn_highscores final : public PictureControl {
  public:
    void on_release() override {
        reset_score(game());
        rt().create("fade_to_scores", 0, 0);
        rt().set_timer("fade_to_scores", 0, kScreenChangeSteps);
    }
};

class btn_help final : public PictureControl {
  public:
    void on_release() override {
        start_menu_fade(rt());
        set_timer(0, kScreenChangeSteps);
    }
    void on_timer(int) override { rt().goto_screen(screen::kHelp); }
};

// Opens a screen behind the menu fade: the daily round's rules, the statistics, the sets.
class MenuLink : public PictureControl {
  public:
    explicit MenuLink(const char* target) : target_(target) {}
    void on_release() override {
        start_menu_fade(rt());
        set_timer(0, kScreenChangeSteps);
    }
    void on_timer(int) override { rt().goto_screen(target_); }

  private:
    const char* target_;
};

class btn_daily final : public MenuLink {
  public:
    btn_daily() : MenuLink(screen::kDaily) {}
};

class btn_stats final : public MenuLink {
  public:
    btn_stats() : MenuLink(screen::kStats) {}
};

class btn_sets final : public MenuLink {
  public:
    btn_sets() : MenuLink(screen::kSets) {}
};

class btn_exit final : public PictureControl {
  public:
    void on_release() override {
        set_timer(0, kScreenChangeSteps);
        start_menu_fade(rt());
    }
    void on_timer(int) override { rt().request_exit(); }
};

// The game's web page in the system browser; the game goes on.
class btn_website final : public PictureControl {
  public:
    void on_release() override { game().svc().browser.open(game().svc().settings.website_url); }
};

// A sound switch: its picture shows the switch's state; a touch or its key flips it.
class SoundSwitch : public PictureControl {
  public:
    SoundSwitch(SoundKind kind, std::string_view key) : kind_(kind), key_(key) {}
    void on_create() override {
        PictureControl::on_create();
        show_state();
    }
    void on_step() override { show_state(); }
    void on_release() override { toggle_sound(game(), kind_); }
    void on_key(std::string_view key) override {
        if (key == key_) {
            on_release();
        }
    }
    std::string label() const override {
        const bool on = game().svc().audio.is_on(kind_);
        return std::string(kind_ == SoundKind::music ? "Music" : "Sound effects") +
               (on ? ": on" : ": off");
    }

  private:
    void show_state() { frame = game().svc().audio.is_on(kind_) ? 0 : 1; }
    SoundKind kind_;
    std::string_view key_;
};

class btn_music final : public SoundSwitch {
  public:
    btn_music() : SoundSwitch(SoundKind::music, "M") {}
};

class btn_effects final : public SoundSwitch {
  public:
    btn_effects() : SoundSwitch(SoundKind::effects, "S") {}
};

// The music: the audio service never doubles a loop that is already playing, so coming back to
// the menu leaves it running as it is.
class main_sound final : public GameElement {
  public:
    void on_create() override {
        Audio& audio = game().svc().audio;
        audio.play_loop("intro");
        for (int jingle = 1; jingle <= kJingles; ++jingle) {
            audio.may_play("intro" + std::to_string(jingle));  // START plays one
        }
    }
};

}  // namespace

void install_main(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<menu_title>("menu_title", depth::kPanel);
    rt.register_kind<btn_start>("btn_start", depth::kControl);
    rt.register_kind<btn_highscores>("btn_highscores", depth::kControl);
    rt.register_kind<btn_help>("btn_help", depth::kControl);
    rt.register_kind<btn_website>("btn_website", depth::kControl);
    rt.register_kind<btn_exit>("btn_exit", depth::kControl);
    rt.register_kind<btn_daily>("btn_daily", depth::kControl);
    rt.register_kind<btn_stats>("btn_stats", depth::kControl);
    rt.register_kind<btn_sets>("btn_sets", depth::kControl);
    rt.register_kind<main_sound>("main_sound", depth::kText);
    rt.register_kind<btn_music>("btn_music", depth::kControl);
    rt.register_kind<btn_effects>("btn_effects", depth::kControl);

    Screen main{screen::kMain,
                {
                    // The high-score start-up comes first, before anything can read the table.
                    {"initialize_scores", 0, 0},
                    {"menu_title", 80, 6},
                    {"btn_start", 270, 156},
                    {"btn_highscores", 270, 236},
                    {"btn_help", 545, 236},
                    {"btn_website", 125, 316},
                    {"btn_exit", 415, 316},
                    // Half-width, on START's row, out to the columns' outer edges.
                    {"btn_daily", 125, 156},
                    {"btn_stats", 545, 156},
                    // SETS under DAILY (both choose what to play), HELP half-width under STATS.
                    {"btn_sets", 125, 236},
                    {"btn_music", 16, 400},
                    {"btn_effects", 92, 400},
                    {"main_sound", 0, 0},
                    {"menu_fade", 0, 0},
                    {"room_fade_in", 0, 0},
                },
                [&game](Runtime&) {
                    reset_on_main_opening(game);
                    game.last_missed.reset();  // the score screen reports a game just played
                    game.set_mode(ordinary_mode());
                    // Back at the menu the player may stop here: a save that failed tries again.
                    game.svc().storage.retry_failed_saves();
                    game.svc().display.keep_awake();
                }};
    main.backdrop = {"menubg", 0};
    rt.add_screen(std::move(main));
}

}  // namespace ht
