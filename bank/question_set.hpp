// A question set beside the built-in one: its header, its records checked by the question
// rules (a record that breaks one is skipped and named), and the bank text it seeds from.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

// The built-in set's id: its bank file stays qbank22.txt.
inline constexpr std::string_view kBuiltinSetId = "builtin";
// A set file is refused past these: a set is a few hundred records, so more is damage.
inline constexpr std::size_t kMaxSetBytes = 1024 * 1024;
inline constexpr int kMaxSetRecords = 5000;
// Faults named one by one; past this many, the rest are counted.
inline constexpr std::size_t kMaxSetProblemsNamed = 20;

struct QuestionSet {
    std::string id;  // from the file's name: a-z, 0-9 and '-', at most 32
    std::string title;
    std::string description;
    std::string author;
    std::string version;
    std::string licence;
    std::string language;
    bool shipped = false;  // comes with the game (else the player's own)
    std::string seed;      // the good records as bank text, every one unused
    int records = 0;       // good records
    int skipped = 0;       // records left out: broke a rule, or past the bound
    // "FILE:LINE: ..." for each record skipped, or why the whole set was refused.
    std::vector<std::string> problems;

    bool usable() const { return records > 0; }
};

// An id a set file's name can give: never a path, never the built-in set's.
bool is_set_id(std::string_view id);

// The header file beside a set ("[set]" with title, description, author, version, licence,
// language); missing or odd keys keep their defaults (the title defaults to the id).
void apply_set_header(QuestionSet& set, std::string_view ini_text);

// Reads the records of `text` (the file `file_name`, for the messages) into `set`: every good
// record goes into its seed, every skipped one into its problems. A file too large, or one
// with no good record, is refused with one problem that says why.
void read_set_records(QuestionSet& set, std::string_view file_name, std::string_view text);

}  // namespace ht
