// The game's text styles and fonts: what sets each kind of text off from the picture behind it,
// and the font it is set in.
#pragma once

#include <array>
#include <string_view>

#include "platform/runtime/draw_list.hpp"

namespace ht {

class DrawContext;

namespace font {
// The body font: the quiz, the scores, the help, the daily round's lines, the statistics' title.
inline constexpr std::string_view kBobcat = "font_bobcat";
// The small font: the statistics' lines, the sets' descriptions and the share control's note.
inline constexpr std::string_view kSmall = "font_small";
// The title font: LEVEL n, YOU WIN!, DAILY ROUND and the daily round's score.
inline constexpr std::string_view kWood = "font_wood";
}  // namespace font

namespace text_style {

// The question and its answers: red on a white outline.
inline const TextStyle kQuiz{Outline{kWhite, 2}, {}};
// The LEVEL letters down the quiz's right edge, over a copy of themselves.
inline const TextStyle kLevelLetter{{}, Shadow{Gradient{kBlue, kWhite, kYellow, kRed}, 2, 2}};
// The level number under them, over a darker copy.
inline const TextStyle kLevelNumber{{}, Shadow{Gradient{kBlack, kGrey, kBlue, kYellow}, 2, 2}};
// The score screen's lines.
inline const TextStyle kScoreLine{{}, Shadow{solid(kBlack), 2, 2}};
// The winner's title, and the line under it (a smaller font, a smaller shadow).
inline const TextStyle kWinnerTitle{{}, Shadow{solid(kBlack), 2, 2}};
inline const TextStyle kWinnerLine{{}, Shadow{solid(kBlack), 1, 1}};

// Texts drawn whole several times over, each pass in its colour and shifted from the last.
struct Passes {
    std::array<Rgb, 3> colors;  // in drawing order: the last is on top
    double dx = 0, dy = 0;      // px per pass
};
// The help's lines: red on a blue and a white edge, up and to the right of them.
inline constexpr Passes kHelpPasses{{kWhite, kBlue, kRed}, 2, -3};

// Shadows drawn by `shadowed_text`, as a text of their own under the fill.
// The daily round's rules and result.
inline constexpr Shadow kDailyShadow{solid(kBlack), 2, 2};
// The statistics screen's texts.
inline constexpr Shadow kStatsShadow{solid(kBlack), 1, 1};
// The sets screen's title, and its rows.
inline constexpr Shadow kSetsTitleShadow{solid(kBlack), 2, 2};
inline constexpr Shadow kSetsShadow{solid(kBlack), 1, 1};
// The note over the share control, and the report control's.
inline constexpr Shadow kShareNoteShadow{solid(kBlack), 1, 1};

}  // namespace text_style

// A single-colour text over its shadow: the shadow is a plain text of its own, listed and drawn
// before the fill (unlike a TextStyle's shadow, which the painter composes with its fill).
void shadowed_text(DrawContext& d, std::string_view font, std::string_view text, double x, double y,
                   Align align, Rgb color, const Shadow& shadow);

}  // namespace ht
