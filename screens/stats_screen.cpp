// The statistics screen: the totals, the last 50 scores as a column plot, the levels reached
// as bars, the questions missed most, and the sets that are on; worked out once when the
// screen opens.
#include <string>
#include <string_view>

#include "quiz/daily_round.hpp"
#include "screens/depths.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/sets_view.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"
#include "stats/stats_view.hpp"

namespace ht {

namespace {

constexpr std::string_view kTitleFont = font::kBobcat;
constexpr std::string_view kFont = font::kSmall;

// Placements, px. The title stands inside the panel, below the backdrop's drips.
constexpr Area kPanel{12, 40, 776, 362};
constexpr double kTitleY = 44;
constexpr double kLabelX = 30, kValueX = 200, kFirstLineY = 80, kLinePitch = 20;
constexpr Area kPlot{352, 124, 416, 108};
constexpr Area kLevels{36, 298, 250, 62};
constexpr double kHeadingY = 270;
constexpr double kMissedX = 318, kMissedY = 296, kMissedPitch = 21;
constexpr std::size_t kMissedChars = 52;
// The sets on, in the strip left of the title.
constexpr double kSetsX = 20, kSetsY = 54;  // beside the title, below the drips
constexpr std::size_t kSetsChars = 36;

constexpr Rgb kBar{200, 24, 24};
constexpr Rgb kBarDark{110, 8, 10};
constexpr Rgb kBest{255, 214, 64};
constexpr Rgb kAxis{236, 226, 208};
constexpr Rgb kDim{170, 160, 150};

class stats_board final : public GameElement {
  public:
    void on_create() override {
        Game& g = game();
        ensure_stats_loaded(g);
        summary_ = summarize(g.stats, g.today());
        const std::vector<int> scores = recent_scores(g.stats);
        const long long first = g.stats.ordinary.games - static_cast<long long>(scores.size()) + 1;
        plot_ = plot_scores(scores, std::max(1LL, first), kPlot);
        bars_ = level_bars(g.stats.ordinary.levels, kLevels);
        missed_ = most_missed(g.stats, kMissedShown, kMissedChars);
        sets_on_ = shorten("Sets on: " + titles_on(g), kSetsChars);
    }

    void on_draw(DrawContext& d) override {
        d.rect(kPanel.x, kPanel.y, kPanel.w, kPanel.h, solid(kBlack), 0.72);
        shadowed(d, kTitleFont, "STATISTICS", 400, kTitleY, Align::center, kWhite);
        shadowed(d, kFont, sets_on_, kSetsX, kSetsY, Align::left, kAxis);
        if (!summary_.any_games) {
            shadowed(d, kTitleFont, "No games yet.", 400, 170, Align::center, kWhite);
            shadowed(d, kFont, "Play a game or the daily round, and your statistics show here.",
                     400, 214, Align::center, kAxis);
            return;
        }
        for (std::size_t i = 0; i < summary_.lines.size(); ++i) {
            const double top = kFirstLineY + kLinePitch * static_cast<double>(i);
            shadowed(d, kFont, summary_.lines[i][0], kLabelX, top, Align::left, kAxis);
            shadowed(d, kFont, summary_.lines[i][1], kValueX, top, Align::left, kWhite);
        }
        draw_plot(d);
        draw_levels(d);
        draw_missed(d);
    }

  private:
    static void shadowed(DrawContext& d, std::string_view font, const std::string& text, double x,
                         double y, Align align, Rgb color) {
        shadowed_text(d, font, text, x, y, align, color, text_style::kStatsShadow);
    }

    void draw_plot(DrawContext& d) const {
        const Area& a = plot_.area;
        const double bottom = a.y + a.h;
        shadowed(d, kFont, plot_.title.text, plot_.title.x, plot_.title.y, Align::center, kWhite);
        if (plot_.columns.empty()) {
            shadowed(d, kFont, "Daily rounds only so far", a.x + a.w / 2, a.y + a.h / 2 - 10,
                     Align::center, kDim);
            return;
        }
        for (const Tick& t : plot_.value_ticks) {
            d.rect(a.x, t.at, a.w, 1, solid(kAxis), 0.22);
            shadowed(d, kFont, t.label, a.x - 18, t.at - 10, Align::center, kAxis);
        }
        for (const PlotColumn& c : plot_.columns) {
            const Rgb top = c.best ? kBest : kBar;
            d.rect(c.x, c.top, c.w, bottom - c.top, Gradient{top, top, kBarDark, kBarDark}, 1);
        }
        d.rect(a.x - 2, a.y, 2, a.h + 2, solid(kAxis), 1);
        d.rect(a.x - 2, bottom, a.w + 2, 2, solid(kAxis), 1);
        for (const Tick& t : plot_.game_ticks) {
            d.rect(t.at - 1, bottom + 2, 2, 5, solid(kAxis), 1);
            shadowed(d, kFont, t.label, t.at, bottom + 8, Align::center, kAxis);
        }
        shadowed(d, kFont, plot_.best_tag.text, plot_.best_tag.x, plot_.best_tag.y, Align::center,
                 kBest);
    }

    void draw_levels(DrawContext& d) const {
        shadowed(d, kFont, "Levels reached", kLevels.x + kLevels.w / 2, kHeadingY, Align::center,
                 kWhite);
        const double bottom = kLevels.y + kLevels.h;
        for (const LevelBar& b : bars_) {
            if (b.count > 0) {
                d.rect(b.x, b.top, b.w, bottom - b.top, Gradient{kBar, kBar, kBarDark, kBarDark},
                       1);
            }
            shadowed(d, kFont, b.label, b.x + b.w / 2, bottom + 4, Align::center, kAxis);
        }
        d.rect(kLevels.x, bottom, kLevels.w, 2, solid(kAxis), 1);
    }

    void draw_missed(DrawContext& d) const {
        shadowed(d, kFont, "Missed most", kMissedX + 225, kHeadingY, Align::center, kWhite);
        if (missed_.empty()) {
            shadowed(d, kFont, "None missed yet", kMissedX + 225, kMissedY, Align::center, kDim);
        }
        for (std::size_t i = 0; i < missed_.size(); ++i) {
            const double top = kMissedY + kMissedPitch * static_cast<double>(i);
            shadowed(d, kFont, std::to_string(missed_[i].missed) + "x", kMissedX, top, Align::left,
                     kBest);
            shadowed(d, kFont, missed_[i].text, kMissedX + 36, top, Align::left, kWhite);
        }
    }

    StatsSummary summary_;
    ScorePlot plot_;
    std::vector<LevelBar> bars_;
    std::vector<MissedQuestion> missed_;
    std::string sets_on_;
};

}  // namespace

void install_stats(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<stats_board>("stats_board", depth::kText);
    Screen stats{screen::kStats,
                 {
                     {"stats_board", 0, 0},
                     {"btn_mainmenu", 270, 408},
                     {"menu_fade", 0, 0},
                     {"room_fade_in", 0, 0},
                 }};
    stats.backdrop = {"menubg", 0};
    rt.add_screen(std::move(stats));
}

}  // namespace ht
