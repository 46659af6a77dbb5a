// The statistics' model: what a finished game adds, and the keys its questions go by.
#include "stats/stats.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace ht {

namespace {

void fnv(std::uint64_t& h, std::string_view s) {
    for (const char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
}

// Makes room for one more question: the one asked least (the first such by key) goes.
void drop_least_asked(std::map<std::string, QuestionTally>& questions) {
    auto least = questions.begin();
    for (auto it = questions.begin(); it != questions.end(); ++it) {
        if (it->second.asked < least->second.asked) {
            least = it;
        }
    }
    questions.erase(least);
}

}  // namespace

std::string_view cut_text(std::string_view s, std::size_t max) {
    if (s.size() <= max) {
        return s;
    }
    std::size_t end = max;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) {
        --end;
    }
    return s.substr(0, end);
}

std::string question_key(const QuestionRecord& record) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::size_t field : {0u, 1u, 2u, 3u}) {
        fnv(h, record[field]);
        fnv(h, "\n");
    }
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string question_text(const QuestionRecord& record) {
    std::string out;
    for (const std::size_t field : {0u, 1u, 2u}) {
        const std::string& line = record[field];
        if (line.find_first_not_of(' ') == std::string::npos) {
            continue;
        }
        if (!out.empty()) {
            out += ' ';
        }
        out += line;
    }
    out.resize(cut_text(out, kMaxQuestionText).size());
    return out;
}

void record_game(Stats& stats, const FinishedGame& game) {
    const GameRecord& r = game.record;
    stats.games.push_back(r);
    if (stats.games.size() > kKeptGames) {
        stats.games.erase(
            stats.games.begin(),
            stats.games.begin() + static_cast<std::ptrdiff_t>(stats.games.size() - kKeptGames));
    }
    ModeTotals& t = r.mode == GameMode::daily ? stats.daily : stats.ordinary;
    t.games += 1;
    t.wins += r.won ? 1 : 0;
    t.best = std::max<long long>(t.best, r.score);
    t.score_sum += r.score;
    t.answered += game.answered;
    t.right += r.right;
    t.longest_run = std::max<long long>(t.longest_run, game.longest_run);
    t.levels[static_cast<std::size_t>(std::clamp(r.level, 1, kStatsLevels) - 1)] += 1;
    for (const AskedQuestion& q : game.asked) {
        auto it = stats.questions.find(q.key);
        if (it == stats.questions.end()) {
            if (stats.questions.size() >= kMaxQuestionEntries) {
                drop_least_asked(stats.questions);
            }
            it = stats.questions.emplace(q.key, QuestionTally{q.text, 0, 0}).first;
        }
        it->second.asked += 1;
        it->second.missed += q.right ? 0 : 1;
    }
    if (game.daily_date) {
        // The round just counted in the totals always keeps its date (a clock set back can date
        // it before every kept one), or that day could be scored, and counted, again: the
        // earliest other date makes room.
        const auto [at, added] = stats.daily_scores.insert_or_assign(*game.daily_date, r.score);
        if (added && stats.daily_scores.size() > kMaxDailyDates) {
            const auto first = stats.daily_scores.begin();
            stats.daily_scores.erase(first == at ? std::next(first) : first);
        }
    }
}

double mean_score(const ModeTotals& t) {
    return t.games > 0 ? static_cast<double>(t.score_sum) / static_cast<double>(t.games) : 0;
}

double right_rate(const ModeTotals& t) {
    return t.answered > 0 ? static_cast<double>(t.right) / static_cast<double>(t.answered) : 0;
}

}  // namespace ht
