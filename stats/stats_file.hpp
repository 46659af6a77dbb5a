// stats.json on disk: read once a run, saved atomically after each game.
#pragma once

#include <string_view>

#include "platform/services/storage.hpp"
#include "stats/stats.hpp"

namespace ht {

inline constexpr std::string_view kStatsFileName = "stats.json";

// How the statistics stand with their file over one run.
struct StatsFileState {
    bool started = false;
    // Missing is fine; unreadable, damaged or newer: never written over this run.
    bool unreadable = false;
    bool save_failed = false;
};

// Once a run: reads the file if there is one. Later calls do nothing.
void stats_startup(Stats& stats, StatsFileState& file, const Storage& storage);
// Writes the file atomically unless it must be left as it is; says once when a save fails.
void stats_save(const Stats& stats, StatsFileState& file, const Storage& storage);

}  // namespace ht
