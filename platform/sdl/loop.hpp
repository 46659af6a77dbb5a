// The real-time loop of a window. This header keeps SDL out of its users.
#pragma once

#include <functional>
#include <string>

#include "platform/sdl/video.hpp"

namespace ht {

struct LoopHooks {
    std::function<void()> step;
    std::function<bool()> should_exit;
    std::function<void(double, double)> tap;
    std::function<void(std::string)> key;
    std::function<void()> present;
    // The window went away (true) or came back (false); steps stop meanwhile.
    std::function<void(bool)> pause;
};

// Runs steps at the game's fixed rate until the window closes or the game exits; none while
// the window is minimised, out of focus or in the background.
void run_realtime(Video& video, const LoopHooks& hooks);

}  // namespace ht
