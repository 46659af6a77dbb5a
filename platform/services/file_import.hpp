// A file the player brings into the game's storage folder by picking it (a browser has no folder
// the player can drop files in): the page's file picker, where there is one.
#pragma once

#include <functional>

namespace ht {

class FileImport {
  public:
    using Picker = std::function<void()>;
    using Arrived = std::function<bool()>;
    FileImport() = default;
    FileImport(Picker pick, Arrived arrived)
        : pick_(std::move(pick)), arrived_(std::move(arrived)) {}

    // Whether this platform has a picker (a page has; a desktop has its folder instead).
    bool available() const { return static_cast<bool>(pick_); }
    // Opens the picker; the file lands later, once the player has chosen.
    void pick() const {
        if (pick_) {
            pick_();
        }
    }
    // True once for each picked file that has landed since the last call.
    bool take_arrived() const { return arrived_ && arrived_(); }

  private:
    Picker pick_;
    Arrived arrived_;
};

}  // namespace ht
