// stats.json's text: the reader, which refuses what it cannot trust, and the writer.
#pragma once

#include <string>
#include <string_view>

#include "stats/stats.hpp"

namespace ht {

inline constexpr int kStatsVersion = 1;

enum class StatsRead { ok, damaged, newer };
struct ParsedStats {
    StatsRead status = StatsRead::ok;
    Stats stats;
};
ParsedStats parse_stats(std::string_view text);
std::string serialize_stats(const Stats& stats);

}  // namespace ht
