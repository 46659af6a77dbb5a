// Finished games and question records for the statistics' tests.
#pragma once

#include <string>

#include "stats/stats.hpp"

namespace ht::test {

inline FinishedGame ordinary_game(int score, int level, int right, bool won = false) {
    FinishedGame f;
    f.record = {"2026-12-25T10:00:00Z", GameMode::ordinary, false, score, level, right, won, 1, 95};
    f.answered = right + (won ? 0 : 1);
    f.longest_run = right;
    return f;
}

inline QuestionRecord question(const std::string& q, const std::string& right) {
    return {q, "second line", " ", right, "w1", "w2", "w3", "1", "1", "1"};
}

}  // namespace ht::test
