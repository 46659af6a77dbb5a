// A question as it was shown and answered, kept for a report of it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ht {

struct ReportedQuestion {
    std::string set_id;
    std::string key;  // the statistics' key of the question
    std::vector<std::string> lines;
    std::vector<std::string> answers;  // as the controls showed them
    std::size_t right = 0;             // indexes into answers
    std::size_t given = 0;
};

}  // namespace ht
