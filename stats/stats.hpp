// The statistics kept across runs: the last games in detail, totals forever, a tally per
// question, and the scored daily rounds by date; and what a finished game adds to them.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.hpp"
#include "platform/services/calendar_date.hpp"
#include "stats/day_streak.hpp"

namespace ht {

inline constexpr std::size_t kKeptGames = 1000;
// Bounds that keep the file small whatever question sets a player edits in.
inline constexpr std::size_t kMaxQuestionEntries = 5000;
inline constexpr std::size_t kMaxQuestionText = 160;  // bytes kept of a question's text
inline constexpr std::size_t kMaxDailyDates = 20000;
inline constexpr int kStatsLevels = 10;

enum class GameMode { ordinary, daily };

// A game's row in the file: a new field here is a new column in stats/stats_json.cpp.
struct GameRecord {
    std::string when;  // UTC, YYYY-MM-DDTHH:MM:SSZ
    GameMode mode = GameMode::ordinary;
    bool practice = false;  // a daily round after that date's scored one
    int score = 0;
    int level = 1;
    int right = 0;
    bool won = false;
    int cheats = 0;
    int seconds = 0;
    friend bool operator==(const GameRecord&, const GameRecord&) = default;
};

struct ModeTotals {
    long long games = 0;
    long long wins = 0;
    long long best = 0;
    long long score_sum = 0;
    long long answered = 0;
    long long right = 0;
    long long longest_run = 0;                     // right answers in a row, ever
    std::array<long long, kStatsLevels> levels{};  // games that ended on level i + 1
    friend bool operator==(const ModeTotals&, const ModeTotals&) = default;
};

struct QuestionTally {
    std::string text;
    long long asked = 0;
    long long missed = 0;
    friend bool operator==(const QuestionTally&, const QuestionTally&) = default;
};

struct Stats {
    std::vector<GameRecord> games;  // oldest first, at most kKeptGames
    ModeTotals ordinary;
    ModeTotals daily;
    std::map<std::string, QuestionTally> questions;  // by question_key
    DailyScores daily_scores;                        // scored rounds only
    friend bool operator==(const Stats&, const Stats&) = default;
};

// One question as a finished game asked it.
struct AskedQuestion {
    std::string key;
    std::string text;
    bool right = false;
};

struct FinishedGame {
    GameRecord record;
    int answered = 0;
    int longest_run = 0;
    std::vector<AskedQuestion> asked;
    std::optional<Date> daily_date;  // a scored daily round's date
};

// A stable key of a question's text: FNV-1a 64 of its three lines and its right answer, in hex.
std::string question_key(const QuestionRecord& record);
// The question's lines joined by spaces, blanks dropped, at most kMaxQuestionText bytes (cut
// between characters).
std::string question_text(const QuestionRecord& record);
// At most `max` bytes of `s`, never ending inside a character: a cut UTF-8 sequence would be
// written as '?' and read back as another text.
std::string_view cut_text(std::string_view s, std::size_t max);

// Adds a finished game: its detail (the oldest dropped past kKeptGames), the totals of its
// mode, the questions it asked, and a scored daily round's date.
void record_game(Stats& stats, const FinishedGame& game);

// Mean score and right-answer rate, 0 with no games or answers.
double mean_score(const ModeTotals& t);
double right_rate(const ModeTotals& t);

}  // namespace ht
