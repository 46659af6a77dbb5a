// The question record and the in-memory bank table with its counters.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace ht {

// Fields 1 to 10 of a record live at indexes 0 to 9.
using QuestionRecord = std::array<std::string, 10>;

struct BankTable {
    std::vector<QuestionRecord> questionbankarray;
    int totalnumberofquestions = 0;
    int numberofusedquestions = 0;
};

}  // namespace ht
