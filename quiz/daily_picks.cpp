// Daily picks: integer arithmetic only, so every build agrees.
#include "quiz/daily_picks.hpp"

#include <numeric>
#include <utility>

#include "bank/builtin_questions.hpp"
#include "bank/question_bank.hpp"

namespace ht {

std::uint64_t SplitMix64::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t SplitMix64::below(std::uint64_t n) {
    // The lowest 2^64 mod n values would favour the small results: they are drawn again.
    const std::uint64_t threshold = (0 - n) % n;
    std::uint64_t x = next();
    while (x < threshold) {
        x = next();
    }
    return x % n;
}

DailyPicks daily_picks(const Date& date, int count) {
    const auto seed = static_cast<std::uint64_t>(date.year) * 10000u +
                      static_cast<std::uint64_t>(date.month) * 100u +
                      static_cast<std::uint64_t>(date.day);
    SplitMix64 gen(seed);
    std::vector<int> deck(static_cast<std::size_t>(count));
    std::iota(deck.begin(), deck.end(), 0);
    DailyPicks picks{};
    for (std::size_t i = 0; i < picks.size(); ++i) {
        const auto j = i + static_cast<std::size_t>(gen.below(deck.size() - i));
        std::swap(deck[i], deck[j]);
        picks[i] = deck[i];
    }
    return picks;
}

namespace {

void add_sound_records(std::string_view set_text, const std::string& id, DailyPool& pool) {
    BankTable table;
    parse_bank(set_text, table);
    for (const QuestionRecord& r : table.questionbankarray) {
        const bool choice = field_is_number(r[8], 1);
        const bool true_false =
            field_is_number(r[8], 2) && (field_is_number(r[7], 1) || field_is_number(r[7], 2));
        if (choice || true_false) {
            pool.records.push_back(r);
            pool.sets.push_back(id);
        }
    }
}

}  // namespace

std::vector<QuestionRecord> daily_question_pool() {
    return daily_question_pool({}).records;
}

DailyPool daily_question_pool(const std::vector<const QuestionSet*>& shipped) {
    DailyPool pool;
    add_sound_records(builtin_question_set(), std::string(kBuiltinSetId), pool);
    for (const QuestionSet* set : shipped) {
        if (set->shipped && set->usable()) {
            add_sound_records(set->seed, set->id, pool);
        }
    }
    return pool;
}

}  // namespace ht
