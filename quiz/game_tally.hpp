// What the statistics learn from the game in play, kept until the game ends; and the daily
// round's own state.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bank/question_record.hpp"
#include "quiz/reported_question.hpp"
#include "stats/stats.hpp"

namespace ht {

struct GameTally {
    std::optional<std::int64_t> start_step;
    int answered = 0;
    int right = 0;
    int run = 0;  // right answers in a row, now
    int longest_run = 0;
    int cheats = 0;
    // The question on show.
    std::string key;
    std::string text;
    std::vector<AskedQuestion> asked;

    void on_question(const QuestionRecord& record, std::int64_t step) {
        if (!start_step) {
            start_step = step;
        }
        key = question_key(record);
        text = question_text(record);
    }
    void on_answer(bool is_right) {
        answered += 1;
        right += is_right ? 1 : 0;
        run = is_right ? run + 1 : 0;
        longest_run = std::max(longest_run, run);
        asked.push_back({key, text, is_right});
    }
};

struct DailyRound {
    Date date;
    bool practice = false;  // the date's scored round was played before
    std::vector<QuestionRecord> questions;
    std::vector<std::string> question_sets;  // the set id of each question, in the same order
    std::size_t on_screen = 0;               // the question drawn last, 0-based
    std::vector<bool> marks;                 // each answered question, right or wrong
    std::vector<ReportedQuestion> missed;    // each wrong answer's question, in the marks' order
    // Set when the round ends, for its result screen.
    bool finished = false;
    int score = 0;
    int streak = 0;
    int best_streak = 0;
};

}  // namespace ht
