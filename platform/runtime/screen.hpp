// Screens as data: a name and the elements it creates, in order.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ht {

struct Placement {
    std::string kind;
    double x = 0, y = 0;
};

class Runtime;

// A picture drawn behind everything on the screen, particle bursts included.
struct Backdrop {
    std::string sprite;
    int frame = 0;
};

struct Screen {
    std::string name;
    std::vector<Placement> placements;
    // The screen's own start-up, run after its elements are created.
    std::function<void(Runtime&)> on_enter = {};
    // Run when the screen is left, before its elements are discarded (no removal handler runs).
    std::function<void(Runtime&)> on_leave = {};
    Backdrop backdrop = {};
    // The player may hold the game here (the gamepad's Start, the Pause key).
    bool pausable = false;
};

}  // namespace ht
