// The score screen: the last score with its rating, the seven best scores, and the awards that
// the best score has earned.
#include <string>
#include <vector>

#include "scores/awards.hpp"
#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"
#include "stats/share_text.hpp"

namespace ht {

namespace {

constexpr std::string_view kFont = font::kBobcat;
constexpr int kLinesShown = 7;
constexpr double kLineSpacing = 40;  // px

// Left edges and tops of the texts, px.
constexpr double kScoreX = 30, kScoreY = 14;
constexpr double kMessageX = 60, kMessageY = 52;
// The top band's message stands lower than the others, further left, on the table's left edge
// and about a line's pitch above the table's first line.
constexpr double kTopMessageX = 30, kTopMessageY = 92;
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
        const int score = gs().current_score;
        std::vector<std::string> lines;
        std::vector<StyledText> texts;
        const auto text = [&](std::string s, double left, double top) {
            lines.push_back(std::move(s));
            texts.push_back(StyledText{
                kFont, {}, left, top, Align::left, 1, solid(kWhite), text_style::kScoreLine});
        };
        if (score > 0) {
            text("Your Score: " + std::to_string(score), kScoreX, kScoreY);
        }
        std::string message(rating_message(score));
        if (is_top_rating(score)) {
            text(std::move(message), kTopMessageX, kTopMessageY);
        } else {
            text(std::move(message), kMessageX, kMessageY);
        }
        const ScoreTable& table = game().scores;
        for (int i = 0; i < kLinesShown; ++i) {
            text("High Score " + std::to_string(i + 1) + ": " +
                     std::to_string(table[static_cast<std::size_t>(i)]),
                 kTableX, kTableY + kLineSpacing * i);
        }
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i].text = lines[i];
        }
        d.styled_texts(texts);
    }

  private:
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
                                                                // Shown after a game lost.
                                                                {"btn_report", 335, 300},
                                                                {"menu_fade", 0, 0},
                                                                {"room_fade_in", 0, 0},
                                                            })};
    highscores.backdrop = {"menubg", 0};
    rt.add_screen(std::move(highscores));
}

}  // namespace ht
