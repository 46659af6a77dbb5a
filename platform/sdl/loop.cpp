// The fixed-step loop: 30 steps a second from the performance counter, drawn after each batch.
#include "platform/sdl/loop.hpp"

#include <SDL.h>

#include <algorithm>

#include "platform/runtime/runtime.hpp"

namespace ht {

void run_realtime(Video& video, const LoopHooks& hooks) {
    constexpr double kStepSeconds = 1.0 / kStepsPerSecond;
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    double pending = kStepSeconds;  // draw the first step at once
    bool was_paused = false;
    while (video.poll(hooks.tap, hooks.key)) {
        if (video.paused() != was_paused) {
            was_paused = video.paused();
            if (hooks.pause) {
                hooks.pause(was_paused);
            }
        }
        if (was_paused) {
            // Nothing runs while the game is away; it resumes where it was, not in a rush.
            SDL_WaitEventTimeout(nullptr, 250);
            last = SDL_GetPerformanceCounter();
            pending = 0;
            continue;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        pending += static_cast<double>(now - last) / freq;
        last = now;
        pending = std::min(pending, kMaxCatchUpSteps * kStepSeconds);
        bool stepped = false;
        while (pending >= kStepSeconds) {
            hooks.step();
            pending -= kStepSeconds;
            stepped = true;
            if (hooks.should_exit()) {
                return;
            }
        }
        if (stepped) {
            hooks.present();
        }
        if (!stepped || !video.vsync()) {
            const double wait = (kStepSeconds - pending) * 1000.0;
            SDL_Delay(static_cast<Uint32>(std::clamp(wait, 1.0, 33.0)));
        }
    }
}

}  // namespace ht
