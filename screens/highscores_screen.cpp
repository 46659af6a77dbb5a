// The score screen: the last score with its rating, the seven best scores, and the awards that
// the best score has earned.
#include <string>

#include "scores/awards.hpp"
#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"
#include "stats/share_text.hpp"

namespace ht {

namespace {

constexpr const char* kFont = "font_bobcat";
constexpr double kShadow = 2;  // px right and down
constexpr int kLinesShown = 7;
constexpr double kLineSpacing = 40;  // px

// Left edges and tops of the texts, px.
constexpr double kScoreX = 30, kScoreY = 14;
constexpr double kMessageX = 60, kMessageY = 52;
constexpr double kTopMessageX = 16, kTopMessageY = 96;
constexpr double kTableX = 30, kTableY = 130;

// Lights the awards of the best score and draws the screen's texts, each with a black shadow;
// every shadow lies under every white text.
class score_board final : public GameElement, public ShareSource {
  public:
    std::string share_text() const override {
        return score_share_text(gs().current_score, gs().current_level, game().scores[0]);
    }
    void on_create() override { award_ = game().scores[0]; }
    void on_step() override { light_awards(rt(), award_); }
    void on_draw(DrawContext& d) override {
        draw_texts(d, kShadow, kBlack);
        draw_texts(d, 0, kWhite);
    }

  private:
    void draw_texts(DrawContext& d, double shift, Rgb color) const {
        const int score = gs().current_score;
        const auto text = [&](const std::string& s, double left, double top) {
            d.text(kFont, s, left + shift, top + shift, Align::left, 1, color);
        };
        if (score > 0) {
            text("Your Score: " + std::to_string(score), kScoreX, kScoreY);
        }
        const std::string message(rating_message(score));
        if (is_top_rating(score)) {
            text(message, kTopMessageX, kTopMessageY);
        } else {
            text(message, kMessageX, kMessageY);
        }
        const ScoreTable& table = game().scores;
        for (int i = 0; i < kLinesShown; ++i) {
            text("High Score " + std::to_string(i + 1) + ": " +
                     std::to_string(table[static_cast<std::size_t>(i)]),
                 kTableX, kTableY + kLineSpacing * i);
        }
    }

    int award_ = 0;
};

}  // namespace

void install_highscores(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<score_board>("score_board", depth::kText);
    Screen highscores{screen::kHighscores, with_award_items({"score_board", 0, 0}, {530, 124, 3},
                                                            {
                                                                {"btn_mainmenu", 530, 400},
                                                                {"btn_share", 262, 400},
                                                                {"menu_fade", 0, 0},
                                                                {"room_fade_in", 0, 0},
                                                            })};
    highscores.backdrop = {"menubg", 0};
    rt.add_screen(std::move(highscores));
}

}  // namespace ht
