// The rules of a question set, one library for the game (which skips a record that breaks
// one) and the checker tool (which reports every fault).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ht::question_check {

inline constexpr int kFieldsPerRecord = 10;
inline constexpr std::size_t kMaxQuestionLine = 42;  // widest line the question box shows
inline constexpr std::size_t kMaxAnswer = 33;        // widest text an answer button shows

// Totals the whole shipped set must meet.
struct SetTotals {
    int records = 227;
    int multiple_choice = 185;
    int true_false = 42;
    int true_is_right = 29;
    int false_is_right = 13;
    int multiple_choice_with_value_2 = 3;
    int one_line = 17;
    int two_lines = 145;
    int three_lines = 65;
    int two_space_line3 = 1;
};

struct Issue {
    Issue() = default;
    Issue(int record_number, int field_number, std::string text)
        : record(record_number), field(field_number), message(std::move(text)) {}

    int record = 0;  // 1-based within its file; 0 when the rule is about the whole set
    int field = 0;   // 1-10; 0 when the rule is about a whole record or the whole set
    std::string message;
    std::string file;  // the file's name, when files were checked by name
    int line = 0;      // 1-based line in that file (the field's, else the record's first)
};

struct Report {
    std::vector<Issue> violations;
    std::vector<Issue> warnings;

    bool ok() const { return violations.empty(); }
};

// A right answer that shows up in a question without giving anything away (a name or a word
// that two films happen to share). Matched on the answer and the start of that question.
struct AllowedGiveAway {
    std::string answer;
    std::string question_start;
    int line = 0;  // where the entry stands in its list, for the stale-entry warning
};

struct Options {
    // Hand-made sets of a few records cannot meet the totals, so they can be left out.
    bool check_totals = true;
    // Duplicates and give-aways compare every record with every other: the checker's job, too
    // slow for the game's start with a large set (the game keeps the rules of single records).
    bool across_records = true;
    SetTotals totals{};
    std::vector<AllowedGiveAway> allowed_give_aways;
};

// An allow-list file: one "answer | start of the question" a line; blank lines and lines
// starting with '#' are skipped. Lines of any other form are described in `errors`.
std::vector<AllowedGiveAway> parse_allow_list(std::string_view text,
                                              std::vector<std::string>& errors);

// Checks every rule and reports every fault found, not only the first.
Report check_question_set(std::string_view text, const Options& options = {});

// Several files as one pool (duplicates, give-aways and a film dated two ways across them),
// each issue naming its file and line.
struct SetFile {
    std::string name;
    std::string_view text;
};
Report check_question_files(const std::vector<SetFile>& files, const Options& options = {});

// "record N field F: message", led by "FILE:LINE: " for a named file
std::string format_issue(const Issue& issue);

}  // namespace ht::question_check
