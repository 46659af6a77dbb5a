// The game's text styles: what sets each kind of text off from the picture behind it.
#pragma once

#include "platform/runtime/draw_list.hpp"

namespace ht::text_style {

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

}  // namespace ht::text_style
