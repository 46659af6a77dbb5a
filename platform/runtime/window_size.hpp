// The size of the game's first window, from the display it opens on.
#pragma once

#include <algorithm>

#include "platform/runtime/runtime.hpp"

namespace ht {

struct WindowSize {
    int w = kSurfaceWidth;
    int h = kSurfaceHeight;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The largest window of the game's 5:3 shape within two thirds of the display's usable area, so
// a 4K screen gets a readable game; never smaller than the game's own 800x480 where that fits,
// and never larger than the usable area down to the window's minimum (half the game's size). An
// unknown display (no size) gets 800x480.
constexpr WindowSize first_window_size(int usable_w, int usable_h) {
    if (usable_w <= 0 || usable_h <= 0) {
        return {};
    }
    constexpr int kUnitW = kSurfaceWidth / 160;   // 5
    constexpr int kUnitH = kSurfaceHeight / 160;  // 3
    const int two_thirds = std::min(usable_w * 2 / 3 / kUnitW, usable_h * 2 / 3 / kUnitH);
    const int whole = std::min(usable_w / kUnitW, usable_h / kUnitH);
    const int units = std::max(std::max(two_thirds, std::min(160, whole)), 80);
    return {units * kUnitW, units * kUnitH};
}

}  // namespace ht
