// The ten best scores; entry 0 is the best, 0 an empty place.
#pragma once

#include <array>

namespace ht {

using ScoreTable = std::array<int, 10>;

// How the table stands with its file over one run.
struct ScoreFileState {
    // The start-up has run: from then on the table in memory is the run's table.
    bool started = false;
    // The file exists but could not be read: it is never written over this run.
    bool unreadable = false;
    // The last save failed; the next update saves again.
    bool save_failed = false;
};

}  // namespace ht
