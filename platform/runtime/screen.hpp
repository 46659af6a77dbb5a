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

struct Screen {
    std::string name;
    std::vector<Placement> placements;
    // The screen's own start-up, run after its elements are created.
    std::function<void(Runtime&)> on_enter = {};
};

}  // namespace ht
