// The daily round's ten picks by the date, from the built-in set and the sets shipped with it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bank/question_record.hpp"
#include "bank/question_set.hpp"
#include "platform/services/calendar_date.hpp"

namespace ht {

inline constexpr int kDailyQuestions = 10;

using DailyPicks = std::array<int, kDailyQuestions>;

// SplitMix64: a fully specified generator, the same on every compiler and in the browser.
class SplitMix64 {
  public:
    explicit SplitMix64(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // 0..n-1, each equally likely (rejection sampling; n > 0).
    std::uint64_t below(std::uint64_t n);

  private:
    std::uint64_t state_;
};

// Ten distinct indexes into a set of `count` questions (count >= 10): SplitMix64 seeded with
// the date as the number YYYYMMDD, then the first ten places of a Fisher-Yates shuffle of
// 0..count-1 (place i takes the index at i + below(count - i)). Documented in the README: the
// same date and the same set give the same ten everywhere.
DailyPicks daily_picks(const Date& date, int count);

// The built-in questions a daily round may ask, in the set's order: every record whose answers
// lay out soundly (multiple choice, or true/false with a true/false value).
std::vector<QuestionRecord> daily_question_pool();

// The whole pool: the built-in questions, then those of each set shipped with this version in
// the order given (by id), each with its set's id. Never a player's own set: every player of a
// version gets the same ten on the same day.
struct DailyPool {
    std::vector<QuestionRecord> records;
    std::vector<std::string> sets;
};
DailyPool daily_question_pool(const std::vector<const QuestionSet*>& shipped);

}  // namespace ht
