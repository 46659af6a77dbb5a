// The level screens, adscreen before level 1 and level_2 to level_10: the awards earned so far
// across the top, the banner in the middle, the level below it and the way on to the quiz in
// the corner where the right thumb rests.
#include <string>

#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"

namespace ht {

namespace {

constexpr int kContinueHiddenSteps = 90;
constexpr int kBackdrops = 12;  // frames of the quiz backgrounds

// "LEVEL n", red and white from corner to corner.
class level_caption final : public GameElement {
  public:
    void on_draw(DrawContext& d) override {
        d.text(font::kWood, "LEVEL " + std::to_string(gs().current_level), 400, 350, Align::center,
               1, Gradient{kRed, kWhite, kRed, kWhite});
    }
};

// Shows the banner; hidden for its first 90 steps; a release, hidden or not, takes the banner
// away and goes to the quiz at once.
class ad_continue_to_game final : public ContinueControl {
  public:
    void on_create() override {
        ContinueControl::on_create();
        place_banner(game(), level_tip(gs().current_level));
        rt().hide("ad_continue_to_game");
        set_timer(0, kContinueHiddenSteps);
    }
    void on_timer(int) override { rt().show("ad_continue_to_game"); }
    void on_release() override {
        game().svc().ads.remove_banner();
        rt().goto_screen(screen::kGame);
    }
    void on_remove() override { game().svc().ads.remove_banner(); }
};

}  // namespace

void install_level_screens(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<level_caption>("level_caption", depth::kText);
    rt.register_kind<ad_continue_to_game>("ad_continue_to_game", depth::kControl);
    for (int level = 1; level <= kLevels; ++level) {
        Screen screen{level_screen_of(level),
                      with_award_items({"show_reward", 0, 0}, {16, 110},
                                       {
                                           {"award_band", 8, 102},
                                           {"level_caption", 0, 0},
                                           {"ad_continue_to_game", 530, 408},
                                           {"room_fade_in", 0, 0},
                                       })};
        screen.backdrop = {"gamebg", (level - 1) % kBackdrops};
        // Leaving by any way (a script's goto included) never carries the banner along.
        screen.on_leave = [&game](Runtime&) { remove_banner_if_shown(game); };
        rt.add_screen(std::move(screen));
    }
}

}  // namespace ht
