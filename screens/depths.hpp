// Drawing depths by element kind: larger is further back.
#pragma once

namespace ht::depth {

inline constexpr int kBackground = 100;
inline constexpr int kPanel = 90;
inline constexpr int kDecoration = 80;
inline constexpr int kIndicator = 50;
inline constexpr int kText = 0;
inline constexpr int kControl = -10;
inline constexpr int kFlash = -20;
inline constexpr int kFade = -100;
inline constexpr int kScreenFade = -110;

}  // namespace ht::depth
