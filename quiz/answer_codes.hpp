// Answer codes and the controls that carry them.
#pragma once

#include <array>
#include <string_view>

namespace ht {

// 1 to 4 for A to D, 5 True, 6 False; 0 is none yet.
inline constexpr std::array<std::string_view, 7> kAnswerControlKinds{
    "", "btn_A", "btn_B", "btn_C", "btn_D", "btn_true", "btn_false"};

inline constexpr double kRevealSpeed = 0.3;  // frames per step: 30 steps to frame 9
inline constexpr double kRevealLastFrame = 9;

// The control of an answer code, or empty for a code without one.
inline constexpr std::string_view answer_control_kind(int code) {
    return code >= 1 && code <= 6 ? kAnswerControlKinds[static_cast<std::size_t>(code)]
                                  : std::string_view{};
}

}  // namespace ht
