// Screens as data: a name and the elements it creates, in order.
#pragma once

#include <string>
#include <vector>

namespace ht {

struct Placement {
    std::string kind;
    double x = 0, y = 0;
};

struct Screen {
    std::string name;
    std::vector<Placement> placements;
};

}  // namespace ht
