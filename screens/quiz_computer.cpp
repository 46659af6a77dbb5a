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

    d.text(kFont, "SCORE", kScoreX, kScoreLabelY, Align::center, 1, kBright);
    d.text(kFont, std::to_string(s.current_score), kScoreX, kScoreValueY, Align::center, 1,
           kBright);
}

}  // namespace ht
