// stats.json: the parser refuses what it cannot trust, so a damaged file is never written over.
#include "stats/stats_file.hpp"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ht {

namespace {

using Json = nlohmann::ordered_json;

constexpr long long kMaxCount = 1'000'000'000'000LL;  // beyond this a number is damage
constexpr int kMaxGameValue = 1'000'000'000;

struct Damaged : std::runtime_error {
    Damaged() : std::runtime_error("damaged") {}
};

const Json& member(const Json& j, const char* name) {
    if (!j.is_object() || !j.contains(name)) {
        throw Damaged();
    }
    return j.at(name);
}

long long count_of(const Json& j, long long max = kMaxCount) {
    if (!j.is_number_integer()) {
        throw Damaged();
    }
    const long long n = j.get<long long>();
    if (n < 0 || n > max) {
        throw Damaged();
    }
    return n;
}

int int_of(const Json& j) {
    return static_cast<int>(count_of(j, kMaxGameValue));
}

bool bool_of(const Json& j) {
    if (!j.is_boolean()) {
        throw Damaged();
    }
    return j.get<bool>();
}

std::string string_of(const Json& j, std::size_t max) {
    if (!j.is_string()) {
        throw Damaged();
    }
    std::string s = j.get<std::string>();
    if (s.size() > max) {
        s.resize(max);
    }
    return s;
}

const char* mode_name(GameMode m) {
    return m == GameMode::daily ? "daily" : "ordinary";
}

GameMode mode_of(const Json& j) {
    const std::string s = string_of(j, 16);
    if (s == "ordinary") {
        return GameMode::ordinary;
    }
    if (s == "daily") {
        return GameMode::daily;
    }
    throw Damaged();
}

Json totals_json(const ModeTotals& t) {
    return Json{{"games", t.games},
                {"wins", t.wins},
                {"best", t.best},
                {"score_sum", t.score_sum},
                {"answered", t.answered},
                {"right", t.right},
                {"longest_run", t.longest_run},
                {"levels", t.levels}};
}

ModeTotals totals_from(const Json& j) {
    ModeTotals t;
    t.games = count_of(member(j, "games"));
    t.wins = count_of(member(j, "wins"));
    t.best = count_of(member(j, "best"));
    t.score_sum = count_of(member(j, "score_sum"));
    t.answered = count_of(member(j, "answered"));
    t.right = count_of(member(j, "right"));
    t.longest_run = count_of(member(j, "longest_run"));
    const Json& levels = member(j, "levels");
    if (!levels.is_array() || levels.size() != t.levels.size()) {
        throw Damaged();
    }
    for (std::size_t i = 0; i < t.levels.size(); ++i) {
        t.levels[i] = count_of(levels[i]);
    }
    return t;
}

Json game_json(const GameRecord& g) {
    Json j{{"when", g.when}, {"mode", mode_name(g.mode)}};
    if (g.practice) {
        j["practice"] = true;
    }
    j["score"] = g.score;
    j["level"] = g.level;
    j["right"] = g.right;
    j["won"] = g.won;
    j["cheats"] = g.cheats;
    j["seconds"] = g.seconds;
    return j;
}

GameRecord game_from(const Json& j) {
    GameRecord g;
    g.when = string_of(member(j, "when"), 32);
    g.mode = mode_of(member(j, "mode"));
    g.practice = j.contains("practice") && bool_of(j.at("practice"));
    g.score = int_of(member(j, "score"));
    g.level = int_of(member(j, "level"));
    g.right = int_of(member(j, "right"));
    g.won = bool_of(member(j, "won"));
    g.cheats = int_of(member(j, "cheats"));
    g.seconds = int_of(member(j, "seconds"));
    return g;
}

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
    if (out.size() > kMaxQuestionText) {
        out.resize(kMaxQuestionText);
    }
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
        stats.daily_scores[*game.daily_date] = r.score;
        if (stats.daily_scores.size() > kMaxDailyDates) {
            stats.daily_scores.erase(stats.daily_scores.begin());
        }
    }
}

const ModeTotals& totals_of(const Stats& stats, GameMode mode) {
    return mode == GameMode::daily ? stats.daily : stats.ordinary;
}

double mean_score(const ModeTotals& t) {
    return t.games > 0 ? static_cast<double>(t.score_sum) / static_cast<double>(t.games) : 0;
}

double right_rate(const ModeTotals& t) {
    return t.answered > 0 ? static_cast<double>(t.right) / static_cast<double>(t.answered) : 0;
}

ParsedStats parse_stats(std::string_view text) {
    ParsedStats out;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        out.status = StatsRead::damaged;
        return out;
    }
    try {
        const long long version = count_of(member(j, "version"));
        if (version > kStatsVersion) {
            out.status = StatsRead::newer;
            return out;
        }
        if (version < 1) {
            throw Damaged();
        }
        Stats& s = out.stats;
        const Json& games = member(j, "games");
        if (!games.is_array()) {
            throw Damaged();
        }
        const std::size_t skip = games.size() > kKeptGames ? games.size() - kKeptGames : 0;
        for (std::size_t i = skip; i < games.size(); ++i) {
            s.games.push_back(game_from(games[i]));
        }
        const Json& totals = member(j, "totals");
        s.ordinary = totals_from(member(totals, "ordinary"));
        s.daily = totals_from(member(totals, "daily"));
        const Json& questions = member(j, "questions");
        if (!questions.is_object() || questions.size() > kMaxQuestionEntries) {
            throw Damaged();
        }
        for (const auto& [key, q] : questions.items()) {
            s.questions[key] =
                QuestionTally{string_of(member(q, "text"), kMaxQuestionText),
                              count_of(member(q, "asked")), count_of(member(q, "missed"))};
        }
        const Json& daily = member(j, "daily");
        if (!daily.is_object() || daily.size() > kMaxDailyDates) {
            throw Damaged();
        }
        for (const auto& [date, score] : daily.items()) {
            const auto d = parse_date(date);
            if (!d) {
                throw Damaged();
            }
            s.daily_scores[*d] = int_of(score);
        }
    } catch (const Damaged&) {
        out = ParsedStats{StatsRead::damaged, {}};
    } catch (const nlohmann::json::exception&) {
        out = ParsedStats{StatsRead::damaged, {}};
    }
    return out;
}

std::string serialize_stats(const Stats& s) {
    Json games = Json::array();
    for (const GameRecord& g : s.games) {
        games.push_back(game_json(g));
    }
    Json questions = Json::object();
    for (const auto& [key, q] : s.questions) {
        questions[key] = Json{{"text", q.text}, {"asked", q.asked}, {"missed", q.missed}};
    }
    Json daily = Json::object();
    for (const auto& [date, score] : s.daily_scores) {
        daily[format_date(date)] = score;
    }
    const Json j{
        {"version", kStatsVersion},
        {"totals", {{"ordinary", totals_json(s.ordinary)}, {"daily", totals_json(s.daily)}}},
        {"daily", daily},
        {"questions", questions},
        {"games", games}};
    // One game a line keeps the file readable and diffable without much size.
    std::string out = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return out + "\n";
}

void stats_startup(Stats& stats, StatsFileState& file, const Storage& storage) {
    if (file.started) {
        return;
    }
    file.started = true;
    if (!storage.exists(kStatsFileName)) {
        return;
    }
    const auto text = storage.read_text(kStatsFileName);
    const ParsedStats parsed = text ? parse_stats(*text) : ParsedStats{StatsRead::damaged, {}};
    if (parsed.status == StatsRead::ok) {
        stats = parsed.stats;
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
