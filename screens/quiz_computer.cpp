// quiz_computer: the visit's start-up, the question fade cycle and the quiz text.
#include "screens/quiz_computer.hpp"

#include <array>
#include <cmath>
#include <string>

#include "bank/question_bank.hpp"
#include "bank/rotation.hpp"
#include "platform/runtime/tolerance.hpp"
#include "quiz/judge.hpp"
#include "quiz/question_draw.hpp"
#include "quiz/resets.hpp"
#include "screens/text_styles.hpp"

namespace ht {

namespace {

constexpr std::string_view kFont = font::kBobcat;
constexpr double kTextColumnX = 325;  // px, centre of the question column
constexpr double kFirstLineY = 10;    // px
constexpr double kLineSpacing = 40;   // px

constexpr double kLevelX = 781;
constexpr double kLevelY = 115;
constexpr double kLevelLetterSpacing = 35;
constexpr double kLevelNumberGap = 50;  // below the last letter
constexpr double kScoreX = 316;
constexpr double kScoreLabelY = 315;
constexpr double kScoreValueY = 352;

const Gradient kBright{kBlue, kWhite, kYellow, kRed};

// A round without levels shows its own progress down the right edge in place of the level's.
constexpr double kRoundX = 726;  // px, centre of the right column
constexpr double kRoundTitleY = 12, kRoundCountY = 40;
constexpr double kMarkSize = 48, kMarkGapX = 8, kMarkGapY = 6, kMarksTop = 112;  // px
constexpr int kMarkColumns = 2;
constexpr Rgb kCurrentMark{255, 214, 64};
constexpr Rgb kBone{236, 226, 208};
constexpr std::array<std::string_view, 4> kLevelIndicators{"level_badge", "level_meter",
                                                           "level_meter_top", "right_counter"};

// One mark's place in the right column, filled a row of two at a time.
std::pair<double, double> mark_place(std::size_t i) {
    const auto col = static_cast<double>(i % kMarkColumns);
    const auto row = static_cast<double>(i / kMarkColumns);
    const double left = kRoundX - (kMarkColumns * kMarkSize + kMarkGapX) / 2;
    return {left + col * (kMarkSize + kMarkGapX), kMarksTop + row * (kMarkSize + kMarkGapY)};
}

void outline(DrawContext& d, double x, double y, double size, double width, Rgb color,
             double alpha) {
    d.rect(x, y, size, width, solid(color), alpha);
    d.rect(x, y + size - width, size, width, solid(color), alpha);
    d.rect(x, y + width, width, size - 2 * width, solid(color), alpha);
    d.rect(x + size - width, y + width, width, size - 2 * width, solid(color), alpha);
}

}  // namespace

void quiz_computer::on_create() {
    Game& g = game();
    g.svc().random.seed_from_clock(rt().now());
    g.svc().ads.setup(g.svc().settings.ad_unit_id);
    reset_on_quiz_opening(g);
    script_check_database(g.bank, g.svc().storage);
    script_load_questionbankarray(g.bank, g.svc().storage);
    open_set_banks(g);
    load_rotation(g.rotation, g.svc().storage);
    for (int sting = 1; sting <= kLoseStings; ++sting) {
        g.svc().audio.may_play("lose" + std::to_string(sting));  // a wrong answer plays one
    }
    if (!g.mode().raises_levels()) {
        for (const std::string_view kind : kLevelIndicators) {
            rt().hide(kind);
        }
    }
    rt().create("bg_fade", 0, 0);
    script_load_question(g);
}

void quiz_computer::on_step() {
    // The opening strip covers the screen on these frames; the first question drawn under it
    // is never seen.
    constexpr int kFirstCovering = 14;
    constexpr int kLastCovering = 15;
    const Element* strip = rt().first("bg_fade");
    const int strip_frame = strip != nullptr ? static_cast<int>(std::floor(strip->frame)) : 0;
    const bool covered = strip_frame >= kFirstCovering && strip_frame <= kLastCovering;
    if (!covered && gs().alphafadevalue > kTolerance) {
        note_question_seen(game());
    }
}

void quiz_computer::on_timer(int n) {
    if (n == 0) {
        fade_out_tick();
    } else {
        fade_in_tick();
    }
}

void quiz_computer::fade_out_tick() {
    GameState& s = gs();
    // Once a fade-out runs it owns the text: a fade-in still running from the last question
    // would undo every tick and the next question would never come.
    set_timer(1, 0);
    if (nearly_equal(s.alphafadevalue, 0)) {
        script_load_question(game());
        set_timer(1, kFadeTick);
        s.a = 1;
    }
    if (s.alphafadevalue > kTolerance && s.a == 0) {
        s.alphafadevalue -= kFadeStepSize;
        set_timer(0, kFadeTick);
    }
}

void quiz_computer::fade_in_tick() {
    GameState& s = gs();
    if (s.alphafadevalue < 1 && !nearly_equal(s.alphafadevalue, 1)) {
        s.alphafadevalue += kFadeStepSize;
        set_timer(1, kFadeTick);
    }
}

void quiz_computer::on_draw(DrawContext& d) {
    const GameState& s = gs();
    const std::array<const std::string*, 7> lines{
        &s.questionline1, &s.questionline2, &s.questionline3, &s.answer_A,
        &s.answer_B,      &s.answer_C,      &s.answer_D};
    std::array<StyledText, 7> quiz;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        quiz[i] = StyledText{kFont,         *lines[i],
                             kTextColumnX,  kFirstLineY + kLineSpacing * static_cast<double>(i),
                             Align::center, s.alphafadevalue,
                             solid(kRed),   text_style::kQuiz};
    }
    d.styled_texts(quiz);
    if (game().mode().raises_levels()) {
        draw_level(d);
    } else {
        draw_round_progress(d);
    }
    d.text(kFont, "SCORE", kScoreX, kScoreLabelY, Align::center, 1, kBright);
    d.text(kFont, std::to_string(s.current_score), kScoreX, kScoreValueY, Align::center, 1,
           kBright);
}

void quiz_computer::draw_level(DrawContext& d) const {
    const GameState& s = gs();
    // LEVEL down the right edge, the level number under it.
    constexpr std::array<const char*, 5> kLetters{"L", "E", "V", "E", "L"};
    const std::string level = std::to_string(s.current_level);
    std::array<StyledText, 6> column;
    for (std::size_t i = 0; i < kLetters.size(); ++i) {
        column[i] =
            StyledText{kFont,         kLetters[i],
                       kLevelX,       kLevelY + kLevelLetterSpacing * static_cast<double>(i),
                       Align::center, 1,
                       kBright,       text_style::kLevelLetter};
    }
    column[5] = StyledText{
        kFont,         level, kLevelX, kLevelY + kLevelLetterSpacing * 4 + kLevelNumberGap,
        Align::center, 1,     kBright, text_style::kLevelNumber};
    d.styled_texts(column);
}

void quiz_computer::draw_round_progress(DrawContext& d) const {
    const Game& g = game();
    const std::size_t length = g.daily.questions.size();
    // The texts are views: the count lives until they are drawn.
    const std::string count = round_count(g);
    const std::array<StyledText, 2> heading{
        StyledText{kFont, "DAILY", kRoundX, kRoundTitleY, Align::center, 1, kBright,
                   text_style::kLevelLetter},
        StyledText{font::kWood, count, kRoundX, kRoundCountY, Align::center, 1, kBright,
                   text_style::kLevelNumber}};
    d.styled_texts(heading);
    const std::vector<AskedQuestion>& asked = g.tally.asked;
    for (std::size_t i = 0; i < length; ++i) {
        const auto [mx, my] = mark_place(i);
        if (i < asked.size()) {
            d.sprite("spr_mark", asked[i].right ? 0 : 1, mx, my);
        } else if (i == g.daily.on_screen) {
            d.rect(mx, my, kMarkSize, kMarkSize, solid(kBlack), 0.55);
            outline(d, mx, my, kMarkSize, 3, kCurrentMark, 1);
        } else {
            d.rect(mx, my, kMarkSize, kMarkSize, solid(kBlack), 0.45);
            outline(d, mx, my, kMarkSize, 1, kBone, 0.35);
        }
    }
}

std::string round_count(const Game& game) {
    const std::size_t length = game.daily.questions.size();
    return std::to_string(std::min(game.daily.on_screen + 1, length)) + "/" +
           std::to_string(length);
}

}  // namespace ht
