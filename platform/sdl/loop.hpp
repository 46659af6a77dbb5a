// The real-time loop of a window. This header keeps SDL out of its users.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/sdl/video.hpp"

namespace ht {

// After a stall the game slows rather than races: at most this many steps run per frame.
inline constexpr int kMaxCatchUpSteps = 5;  // steps

struct LoopHooks {
    std::function<void()> step;
    std::function<bool()> should_exit;
    std::function<void(double, double)> tap;
    std::function<void(std::string)> key;
    // Shows the last step's frame; false when nothing new was shown.
    std::function<bool()> present;
    // In a browser: one small piece of the work the frames need ahead, done in the time a
    // frame leaves; false when there is none.
    std::function<bool()> work_ahead;
    // The window went away (true) or came back (false); steps stop meanwhile.
    std::function<void(bool)> pause;
    // True when every file the last drawn frame shows is there. A browser streams in the
    // files of later screens after the first frame; until they are in, a frame that needs
    // one is held back (the last one stays up) and the steps wait.
    std::function<bool()> files_present;
    // The streamed files are all in (browser only): called once a frame from then on, it takes
    // in a little of them each time; false once it is done.
    std::function<bool()> files_arrived;
    // A screen reader's button: a release on the index-th control of a kind (the browser page).
    std::function<void(const std::string& kind, int index)> press;
    std::function<void(const std::string& kind, int index)> focus;
    // A script command run between frames, returning its reply (empty when it has none). Set
    // only when the run was scripted; the browser build's page reaches it for its tests.
    std::function<std::string(std::string_view)> command;
};

// Runs steps at the game's fixed rate until the window closes or the game exits; none while
// the window is minimised, out of focus or in the background. In a browser it hands the loop
// to the page and does not return.
void run_realtime(Video& video, const LoopHooks& hooks);

}  // namespace ht
