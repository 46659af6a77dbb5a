// What the statistics screen shows, worked out once when it opens: the summary lines, the
// placements of the score plot and the level bars, and the questions missed most.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "stats/stats.hpp"

namespace ht {

inline constexpr std::size_t kPlottedGames = 50;
inline constexpr std::size_t kMissedShown = 5;

struct Area {
    double x = 0, y = 0, w = 0, h = 0;
};

struct Tick {
    double at = 0;  // px along its axis: y for the value axis, x for the game axis
    std::string label;
};

// One column of the plot: a game's score from the axis up to `top`.
struct PlotColumn {
    double x = 0, w = 0;  // left edge and width, px
    double top = 0;       // px; the axis is at area.y + area.h
    int score = 0;
    bool best = false;  // the highest score shown (the latest of equals)
};

// A label's place: centred on x, its top at y.
struct PlotLabel {
    double x = 0, y = 0;
    std::string text;
};

// Room over the plot, px: the best column's tag, then the plot's title above it, so a column
// at the top of the axis never puts its tag over the title.
inline constexpr double kBestTagRise = 22;    // from a column's top to its tag's top
inline constexpr double kPlotTitleRise = 46;  // from the plot's top to its title's top
inline constexpr double kPlotLabelHeight = 20;
// The plot is laid out for at least this many columns, so a few games stand as columns of
// their own width, centred, rather than filling the plot.
inline constexpr std::size_t kPlotMinSlots = 10;

struct ScorePlot {
    Area area;
    int top_value = 0;  // the value at the top of the value axis
    std::vector<PlotColumn> columns;
    std::vector<Tick> value_ticks;  // bottom to top
    std::vector<Tick> game_ticks;   // game numbers, left to right
    PlotLabel title;                // over the plot, centred
    PlotLabel best_tag;             // over the best column, kept inside the plot's width
};

// The last scores (oldest first, at most kPlottedGames) as columns in `area`; `first_game` is
// the number of the oldest game shown. No columns, no ticks and no best tag for no scores.
ScorePlot plot_scores(const std::vector<int>& scores, long long first_game, Area area);

struct LevelBar {
    double x = 0, w = 0, top = 0;
    long long count = 0;
    std::string label;  // the level
};

// One bar a level, its height by the games that ended there, the tallest filling `area`.
std::vector<LevelBar> level_bars(const std::array<long long, kStatsLevels>& levels, Area area);

struct MissedQuestion {
    std::string text;  // shortened to fit
    long long missed = 0;
    long long asked = 0;
};

// The questions missed most (then asked most, then by key), at most `count`, each cut to
// `max_chars` characters with "..." on a cut.
std::vector<MissedQuestion> most_missed(const Stats& stats, std::size_t count,
                                        std::size_t max_chars);

// The first `max_chars` characters of UTF-8 text, "..." in place of the rest.
std::string shorten(const std::string& text, std::size_t max_chars);

struct StatsSummary {
    bool any_games = false;
    std::vector<std::array<std::string, 2>> lines;  // label, value
};

StatsSummary summarize(const Stats& stats, const Date& today);

// The ordinary games' scores, oldest first, at most the last kPlottedGames.
std::vector<int> recent_scores(const Stats& stats);

}  // namespace ht
