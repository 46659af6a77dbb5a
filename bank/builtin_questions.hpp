// The question set shipped inside the game, embedded from bank/builtin_questions.txt at build
// time, so a fresh or damaged bank file can always be rebuilt without reading storage.
#pragma once

#include <string_view>

namespace ht {

// The set exactly as it is written to the bank file: ten LF-ended lines a record.
std::string_view builtin_question_set();

}  // namespace ht
