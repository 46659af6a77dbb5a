// The round of questions: which questions have been seen since every question of the bank was
// last seen, kept in its own file so the round outlives restarts and reseeds of the bank.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "bank/question_record.hpp"
#include "platform/services/storage.hpp"

namespace ht {

inline constexpr std::string_view kShownFileName = "questions_shown.txt";

struct Rotation {
    // Keys of the questions seen in this round.
    std::unordered_set<std::uint64_t> shown;
    // The question drawn last, until its text has been seen.
    std::optional<std::uint64_t> drawn;
    bool loaded = false;
    // The file exists but could not be read: it is never written over, and the round lives in
    // memory for this run.
    bool unreadable = false;
};

// A question's identity, from its texts and answers (not its used mark), so it survives the
// bank's reseeds and any reordering of the file.
std::uint64_t rotation_key(const QuestionRecord& record);

// Reads the round's file once a run; a missing file is a round just begun.
void load_rotation(Rotation& rotation, const Storage& storage);
// One key a line, in 16 hex digits; lines that are not keys are skipped on reading.
std::string serialize_rotation(const Rotation& rotation, const BankTable& bank);
// The same over the tables of every set on, in their order.
std::string serialize_rotation(const Rotation& rotation,
                               const std::vector<const BankTable*>& banks);
void parse_rotation(std::string_view text, Rotation& rotation);

}  // namespace ht
