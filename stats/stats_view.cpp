// The statistics screen's numbers and placements: pure functions, tested on fixed stats.
#include "stats/stats_view.hpp"

#include <algorithm>
#include <cstdio>

#include "stats/day_streak.hpp"

namespace ht {

namespace {

// The smallest step of 1, 2 or 5 times a power of ten that covers `max` in at most four steps.
int tick_step(int max) {
    for (int scale = 1;; scale *= 10) {
        for (const int m : {1, 2, 5}) {
            if (max <= 4 * m * scale) {
                return m * scale;
            }
        }
    }
}

std::string fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

ScorePlot plot_scores(const std::vector<int>& scores, long long first_game, Area area) {
    ScorePlot p;
    p.area = area;
    p.title = {area.x + area.w / 2, area.y - kPlotTitleRise,
               "Last " + std::to_string(kPlottedGames) + " scores"};
    if (scores.empty()) {
        return p;
    }
    const int max = std::max(1, *std::max_element(scores.begin(), scores.end()));
    const int step = tick_step(max);
    p.top_value = step * ((max + step - 1) / step);
    const double bottom = area.y + area.h;
    for (int v = 0; v <= p.top_value; v += step) {
        p.value_ticks.push_back({bottom - area.h * v / p.top_value, std::to_string(v)});
    }
    const auto n = static_cast<double>(scores.size());
    const double pitch = area.w / static_cast<double>(std::max(scores.size(), kPlotMinSlots));
    const double width = std::max(2.0, pitch * 0.7);
    // Fewer columns than slots stand together in the middle.
    const double left = area.x + (area.w - pitch * n) / 2;
    std::size_t best = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const int s = std::max(0, scores[i]);
        if (s >= scores[best]) {
            best = i;
        }
        const double centre = left + pitch * (static_cast<double>(i) + 0.5);
        p.columns.push_back(
            {centre - width / 2, width, bottom - area.h * s / p.top_value, s, false});
    }
    PlotColumn& top = p.columns[best];
    top.best = true;
    // The tag's half width at most, so it stays inside the plot at either end.
    constexpr double kTagHalf = 40;
    p.best_tag = {std::clamp(top.x + top.w / 2, area.x + kTagHalf, area.x + area.w - kTagHalf),
                  top.top - kBestTagRise, "best " + std::to_string(top.score)};
    // The oldest and the newest game, and the middle one when there is room between them.
    std::vector<std::size_t> marked{0};
    if (scores.size() >= 5) {
        marked.push_back(scores.size() / 2);
    }
    if (scores.size() >= 2) {
        marked.push_back(scores.size() - 1);
    }
    for (const std::size_t i : marked) {
        p.game_ticks.push_back({left + pitch * (static_cast<double>(i) + 0.5),
                                std::to_string(first_game + static_cast<long long>(i))});
    }
    return p;
}

std::vector<LevelBar> level_bars(const std::array<long long, kStatsLevels>& levels, Area area) {
    const long long most = std::max<long long>(1, *std::max_element(levels.begin(), levels.end()));
    const double pitch = area.w / static_cast<double>(levels.size());
    std::vector<LevelBar> bars;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const double h = area.h * static_cast<double>(levels[i]) / static_cast<double>(most);
        bars.push_back({area.x + pitch * static_cast<double>(i) + pitch * 0.15, pitch * 0.7,
                        area.y + area.h - h, levels[i], std::to_string(i + 1)});
    }
    return bars;
}

std::string shorten(const std::string& text, std::size_t max_chars) {
    // Where each UTF-8 character starts: at every byte that is not a continuation byte.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            starts.push_back(i);
        }
    }
    if (starts.size() <= max_chars) {
        return text;
    }
    // Three characters fewer, so the dots fit in the same room.
    const std::size_t keep = max_chars > 3 ? max_chars - 3 : 0;
    std::string out = text.substr(0, starts[keep]);
    while (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out + "...";
}

std::vector<MissedQuestion> most_missed(const Stats& stats, std::size_t count,
                                        std::size_t max_chars) {
    std::vector<std::pair<const std::string*, const QuestionTally*>> missed;
    for (const auto& [key, q] : stats.questions) {
        if (q.missed > 0) {
            missed.emplace_back(&key, &q);
        }
    }
    std::sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        if (a.second->missed != b.second->missed) {
            return a.second->missed > b.second->missed;
        }
        if (a.second->asked != b.second->asked) {
            return a.second->asked > b.second->asked;
        }
        return *a.first < *b.first;
    });
    std::vector<MissedQuestion> out;
    for (std::size_t i = 0; i < missed.size() && i < count; ++i) {
        out.push_back({shorten(missed[i].second->text, max_chars), missed[i].second->missed,
                       missed[i].second->asked});
    }
    return out;
}

StatsSummary summarize(const Stats& stats, const Date& today) {
    StatsSummary s;
    const ModeTotals& o = stats.ordinary;
    s.any_games = o.games > 0 || stats.daily.games > 0;
    s.lines = {
        {"Games", std::to_string(o.games)},
        {"Wins", std::to_string(o.wins)},
        {"Best", std::to_string(o.best)},
        // A rate of nothing is no rate: a dash until there is a game to count.
        {"Mean score", o.games > 0 ? fixed(mean_score(o), 1) : "-"},
        {"Right answers", o.answered > 0 ? fixed(100 * right_rate(o), 0) + "%" : "-"},
        {"Longest run", std::to_string(o.longest_run)},
        {"Daily rounds", std::to_string(stats.daily.games)},
        {"Day streak", std::to_string(day_streak(stats.daily_scores, today))},
        {"Best streak", std::to_string(best_day_streak(stats.daily_scores))},
    };
    return s;
}

std::vector<int> recent_scores(const Stats& stats) {
    std::vector<int> out;
    for (auto it = stats.games.rbegin(); it != stats.games.rend() && out.size() < kPlottedGames;
         ++it) {
        if (it->mode == GameMode::ordinary) {
            out.push_back(it->score);
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

}  // namespace ht
