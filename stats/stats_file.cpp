// stats.json's load and save: a file that cannot be trusted is left as it is for the run.
#include "stats/stats_file.hpp"

#include <string>

#include "stats/stats_json.hpp"

namespace ht {

void stats_startup(Stats& stats, StatsFileState& file, const Storage& storage) {
    if (file.started) {
        return;
    }
    file.started = true;
    if (!storage.exists(kStatsFileName)) {
        return;
    }
    const auto text = storage.read_text(kStatsFileName);
    ParsedStats parsed = text ? parse_stats(*text) : ParsedStats{StatsRead::damaged, {}};
    if (parsed.status == StatsRead::ok) {
        stats = std::move(parsed.stats);
        return;
    }
    file.unreadable = true;
    const std::string where = std::string(kStatsFileName) + " in " + storage.dir().string();
    const std::string what = !text ? "cannot read " + where
                             : parsed.status == StatsRead::newer
                                 ? where + " is from a newer version"
                                 : where + " is damaged";
    storage.warn(what + "; it is left as it is and this run's statistics are kept in memory only");
}

void stats_save(const Stats& stats, StatsFileState& file, const Storage& storage) {
    if (file.unreadable) {
        return;
    }
    const bool written = storage.write_text(kStatsFileName, serialize_stats(stats));
    if (!written && !file.save_failed) {
        storage.warn("cannot save " + std::string(kStatsFileName) + " in " +
                     storage.dir().string() + " (" + storage.last_error() +
                     "); the statistics are kept in memory and saved at the next game's end");
    }
    file.save_failed = !written;
}

}  // namespace ht
