// The question record and the in-memory bank table with its counters.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

// Fields 1 to 10 of a record live at indexes 0 to 9.
using QuestionRecord = std::array<std::string, 10>;

struct BankTable {
    // The bank file and the set text a seed writes to it: the built-in set's unless a set
    // beside it owns this table (then its own file, qbank22-<id>.txt, and its own records).
    std::string file = "qbank22.txt";
    std::string_view seed_text;  // empty: the built-in set; else owned by the set, for the run

    std::vector<QuestionRecord> questionbankarray;
    int totalnumberofquestions = 0;
    int numberofusedquestions = 0;
    // The file exists but could not be read: it is never written over, and the game plays on
    // from the table in memory for the rest of the run.
    bool file_unreadable = false;
    // The last save or seed did not reach the file, so the table in memory is newer than the
    // file and a load keeps it; the next save tries again.
    bool save_failed = false;
    // The built-in set parsed ahead of its use, a few records at a time in time a frame has to
    // spare (parse_builtin_ahead): a load or seed of text that is the built-in set then copies
    // these records instead of parsing the set inside the step that opens the quiz.
    std::vector<QuestionRecord> builtin_ahead;
    std::size_t builtin_ahead_at = 0;  // bytes of the set parsed so far
    bool builtin_ahead_done = false;
};

}  // namespace ht
