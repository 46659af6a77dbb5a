// Where the mouse or a finger is over the surface, for the look of the controls under it.
#pragma once

namespace ht {

struct PointerAt {
    double x = 0, y = 0;  // logical px
    bool down = false;    // the mouse button or the finger is pressed
};

}  // namespace ht
