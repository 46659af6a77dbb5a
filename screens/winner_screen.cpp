// The winner screen: the news, fireworks over the top of the screen, every award lit, the
// banner in the middle and the way on to the scores.
#include "screens/depths.hpp"
#include "screens/fades.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"

namespace ht {

namespace {

constexpr int kFirstFirework = 10;  // steps after creation
constexpr int kFireworkEvery = 20;  // steps
constexpr int kFireworkMaxY = 150;  // px: the upper part of the screen

class winner_title final : public GameElement {
  public:
    void on_draw(DrawContext& d) override {
        const StyledText title{font::kWood,
                               "YOU WIN!",
                               400,
                               20,
                               Align::center,
                               1,
                               Gradient{kRed, kWhite, kRed, kWhite},
                               text_style::kWinnerTitle};
        d.styled_texts({&title, 1});
        const StyledText line{
            font::kBobcat, "100 right answers in a row!", 400, 100, Align::center, 1,
            solid(kWhite), text_style::kWinnerLine};
        d.styled_texts({&line, 1});
    }
};

class continue_to_scores final : public ContinueControl {
  public:
    void on_create() override {
        ContinueControl::on_create();
        place_banner(game(), kWinnerTip);
        set_timer(0, kFirstFirework);
    }
    void on_timer(int) override {
        set_timer(0, kFireworkEvery);
        Random& random = game().svc().random;
        const int fx = random.irandom(kSurfaceWidth);
        const int fy = random.irandom(kFireworkMaxY);
        rt().burst(fx, fy, kWhite);
    }
    void on_release() override {
        rt().create("fade_to_scores", 0, 0);
        rt().set_timer("fade_to_scores", 0, kScreenChangeSteps);
    }
    void on_remove() override { remove_banner_if_shown(game()); }
};

}  // namespace

void install_winner(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<winner_title>("winner_title", depth::kText);
    rt.register_kind<continue_to_scores>("continue_to_scores", depth::kControl);
    Screen winner{screen::kWinner, with_award_items({"show_reward", 0, 0}, {16, 290},
                                                    {
                                                        {"award_band", 8, 282},
                                                        {"winner_title", 0, 0},
                                                        {"continue_to_scores", 530, 400},
                                                        {"room_fade_in", 0, 0},
                                                    })};
    winner.backdrop = {"menubg", 0};
    // The banner goes with the screen that showed it, so none reaches the score screen.
    winner.on_leave = [&game](Runtime&) { remove_banner_if_shown(game); };
    rt.add_screen(std::move(winner));
}

}  // namespace ht
