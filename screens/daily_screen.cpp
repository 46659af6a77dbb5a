// The daily round's two screens: its rules before it starts, and its result with the ten
// marks, a report control under each wrong one, the streak and the share control.
#include <string>
#include <string_view>

#include "quiz/daily_round.hpp"
#include "screens/depths.hpp"
#include "screens/fades.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"
#include "screens/text_styles.hpp"
#include "stats/share_text.hpp"

namespace ht {

namespace {

constexpr std::string_view kFont = font::kBobcat;
constexpr std::string_view kTitleFont = font::kWood;
constexpr double kCentreX = 400;                                   // px
constexpr double kMarkSize = 48, kMarkGap = 8, kMarksY = 156;      // px
constexpr double kReportY = kMarksY + kMarkSize + 6;               // px, under the marks
constexpr double kReportWidth = 48;                                // px, spr_report_flag
constexpr double kScoreY = 254, kStreakY = 318, kPracticeY = 350;  // px
constexpr Rgb kGold{255, 214, 64};

void panel(DrawContext& d) {
    d.rect(40, 24, 720, 372, solid(kBlack), 0.72);
}

// A line of the panel, centred, over the daily round's shadow.
void shadowed(DrawContext& d, std::string_view font, const std::string& text, double y, Rgb color) {
    shadowed_text(d, font, text, kCentreX, y, Align::center, color, text_style::kDailyShadow);
}

// The left edge of mark i of n, the row centred.
double mark_x(std::size_t i, std::size_t n) {
    const auto count = static_cast<double>(n);
    const double left = kCentreX - (count * kMarkSize + (count - 1) * kMarkGap) / 2;
    return left + static_cast<double>(i) * (kMarkSize + kMarkGap);
}

std::string streak_line(int streak, int best) {
    return "Day streak: " + std::to_string(streak) + "     Best streak: " + std::to_string(best);
}

// The rules, today's date, and whether this round counts.
class daily_rules final : public GameElement {
  public:
    void on_create() override {
        Game& g = game();
        ensure_stats_loaded(g);
        const Date today = g.today();
        date_ = format_date(today);
        practice_ = g.stats.daily_scores.contains(today);
        streak_ = streak_line(day_streak(g.stats.daily_scores, today),
                              best_day_streak(g.stats.daily_scores));
    }
    void on_draw(DrawContext& d) override {
        panel(d);
        shadowed(d, kTitleFont, "DAILY ROUND", 28, kWhite);
        shadowed(d, kFont, date_, 96, kGold);
        shadowed(d, kFont, "Ten questions, the same for everyone today.", 146, kWhite);
        shadowed(d, kFont, "A wrong answer shows the right one; play on.", 184, kWhite);
        shadowed(d, kFont, "You score one for each right answer.", 222, kWhite);
        shadowed(d, kFont, "The cheat works once.", 260, kWhite);
        shadowed(d, kFont,
                 practice_ ? "Today's round is played: this one is practice."
                           : "Today's first round counts for your streak.",
                 298, practice_ ? kGold : kWhite);
        shadowed(d, kFont, streak_, 346, kWhite);
    }

  private:
    std::string date_;
    std::string streak_;
    bool practice_ = false;
};

// Starts the round and goes to the quiz screen behind the menu fade.
class btn_play final : public PictureControl {
  public:
    bool is_first_focus() const override { return true; }
    void on_release() override {
        start_daily_round(game());
        start_menu_fade(rt());
        set_timer(0, kScreenChangeSteps);
    }
    void on_key(std::string_view key) override {
        if (key == "Return" || key == "Space" || key == "Keypad Enter") {
            on_release();
        }
    }
    void on_timer(int) override { rt().goto_screen(screen::kGame); }
};

class daily_result_board final : public GameElement, public ShareSource {
  public:
    // A report control under each wrong mark, for that question.
    void on_create() override {
        const DailyRound& r = game().daily;
        if (!r.finished) {
            return;
        }
        std::size_t missed = 0;
        for (std::size_t i = 0; i < r.marks.size() && missed < r.missed.size(); ++i) {
            if (!r.marks[i]) {
                const double at = mark_x(i, r.marks.size()) + (kMarkSize - kReportWidth) / 2;
                auto& report = dynamic_cast<btn_report&>(rt().create("btn_report", at, kReportY));
                report.report_daily(missed++, static_cast<int>(i) + 1);
            }
        }
    }
    std::string share_text() const override {
        const DailyRound& r = game().daily;
        return r.finished ? daily_share_text(r.date, r.marks, r.practice) : std::string();
    }
    void on_draw(DrawContext& d) override {
        const DailyRound& r = game().daily;
        panel(d);
        shadowed(d, kTitleFont, "DAILY ROUND", 28, kWhite);
        if (!r.finished) {
            // Reached without a round (a script's goto): nothing to show or share.
            shadowed(d, kFont, "No daily round played in this run yet.", 200, kWhite);
            return;
        }
        shadowed(d, kFont, format_date(r.date) + (r.practice ? "  (practice)" : ""), 96, kGold);
        for (std::size_t i = 0; i < r.marks.size(); ++i) {
            d.sprite("spr_mark", r.marks[i] ? 0 : 1, mark_x(i, r.marks.size()), kMarksY);
        }
        shadowed(d, kTitleFont, std::to_string(r.score) + " / " + std::to_string(r.marks.size()),
                 kScoreY, kWhite);
        shadowed(d, kFont, streak_line(r.streak, r.best_streak), kStreakY, kWhite);
        if (r.practice) {
            shadowed(d, kFont, "Practice rounds leave the streak as it is.", kPracticeY, kGold);
        }
    }
};

}  // namespace

void install_daily(Game& game) {
    Runtime& rt = game.rt();
    rt.register_kind<daily_rules>("daily_rules", depth::kText);
    rt.register_kind<btn_play>("btn_play", depth::kControl);
    rt.register_kind<daily_result_board>("daily_result_board", depth::kText);
    Screen rules{screen::kDaily,
                 {
                     {"daily_rules", 0, 0},
                     {"btn_play", 125, 408},
                     {"btn_mainmenu", 415, 408},
                     {"menu_fade", 0, 0},
                     {"room_fade_in", 0, 0},
                 }};
    rules.backdrop = {"menubg", 0};
    rt.add_screen(std::move(rules));
    Screen result{screen::kDailyResult,
                  {
                      {"daily_result_board", 0, 0},
                      {"btn_share", 125, 408},
                      {"btn_mainmenu", 415, 408},
                      {"menu_fade", 0, 0},
                      {"room_fade_in", 0, 0},
                  }};
    result.backdrop = {"menubg", 0};
    rt.add_screen(std::move(result));
}

}  // namespace ht
