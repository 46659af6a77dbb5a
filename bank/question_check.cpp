// The question-set checker's rules: each record's fields and layout, the set's totals, and the
// repeats and give-aways it warns of.
#include "bank/question_check.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace ht::question_check {
namespace {

constexpr std::string_view kAllowedMarks = "!$'(),-.:?";
constexpr double kNearDuplicateOverlap = 0.8;
constexpr std::size_t kMinWordsForOverlap = 4;

// Words too common to tie a word of an answer to its own question.
constexpr std::array<std::string_view, 29> kStopWords = {
    "a",   "an",    "and",  "as", "at",  "by",   "for", "from", "he",   "her",
    "his", "in",    "is",   "it", "its", "of",   "on",  "or",   "s",    "she",
    "the", "their", "they", "to", "was", "what", "who", "with", "which"};

// Answers made of these alone (a count, a year) meet other questions by chance.
constexpr std::array<std::string_view, 16> kNumberWords = {
    "one",  "two", "three",  "four",   "five",     "six",     "seven",    "eight",
    "nine", "ten", "eleven", "twelve", "thirteen", "hundred", "thousand", "million"};

bool is_number(std::string_view word) {
    if (std::find(kNumberWords.begin(), kNumberWords.end(), word) != kNumberWords.end()) {
        return true;
    }
    return std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

enum Field : std::size_t {
    kLine1 = 0,
    kLine2 = 1,
    kLine3 = 2,
    kAnswerA = 3,
    kAnswerD = 6,
    kTrueFalseValue = 7,
    kType = 8,
    kUsed = 9,
};

using Fields = std::array<std::string, kFieldsPerRecord>;

struct Record {
    Fields fields;
    int number = 0;  // 1-based, within its file
    int file = 0;    // index into the files checked
};

enum class Kind { kUnknown, kMultipleChoice, kTrueFalse };

bool is_blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

bool is_allowed(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') {
        return true;
    }
    return kAllowedMarks.find(c) != std::string_view::npos;
}

std::string describe_char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x21 && byte <= 0x7e) {
        return std::string("'") + c + "'";
    }
    std::array<char, 8> buf{};
    std::snprintf(buf.data(), buf.size(), "0x%02X", static_cast<unsigned>(byte));
    return std::string("byte ") + buf.data();
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

int field_number(std::size_t index) {
    return static_cast<int>(index) + 1;
}

class Checker {
  public:
    explicit Checker(const Options& options) : options_(options) {}

    Report run(std::string_view text) {
        if (text.empty()) {
            violation_at(0, 0, 0, "the set is empty");
            return std::move(report_);
        }
        split(text, 0);
        return check_all();
    }

    Report run(const std::vector<SetFile>& files) {
        for (const SetFile& f : files) {
            files_.push_back(f.name);
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (files[i].text.empty()) {
                violation_at(static_cast<int>(i), 0, 0, "the set is empty");
            }
            split(files[i].text, static_cast<int>(i));
        }
        return check_all();
    }

  private:
    Report check_all() {
        for (const Record& record : records_) {
            check_record(record);
        }
        check_placeholders();
        if (options_.across_records) {
            check_duplicate_questions();
            check_give_aways();
            check_film_years();
        }
        if (options_.check_totals) {
            check_totals();
        }
        return std::move(report_);
    }

    Issue issue(int file, int record, int field, std::string message) const {
        Issue i{record, field, std::move(message)};
        if (!files_.empty()) {
            i.file = files_[static_cast<std::size_t>(file)];
            if (record > 0) {
                i.line = (record - 1) * kFieldsPerRecord + std::max(field, 1);
            }
        }
        return i;
    }
    void violation(const Record& r, int field, std::string message) {
        report_.violations.push_back(issue(r.file, r.number, field, std::move(message)));
    }
    void warning(const Record& r, int field, std::string message) {
        report_.warnings.push_back(issue(r.file, r.number, field, std::move(message)));
    }
    void violation_at(int file, int record, int field, std::string message) {
        report_.violations.push_back(issue(file, record, field, std::move(message)));
    }
    void set_warning(std::string message) {
        report_.warnings.push_back({0, 0, std::move(message)});
    }

    // How a message names another record: with its file when several files are checked.
    std::string ref(const Record& r) const {
        const std::string n = "record " + std::to_string(r.number);
        return files_.size() > 1 ? files_[static_cast<std::size_t>(r.file)] + " " + n : n;
    }

    // Cuts the text into records of ten lines; line-end faults are reported here.
    void split(std::string_view text, int file) {
        std::vector<std::string> lines;
        lines.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            const bool last_without_lf = end == std::string_view::npos;
            std::string_view raw =
                text.substr(start, last_without_lf ? text.size() - start : end - start);
            const std::size_t index = lines.size();
            const int record = static_cast<int>(index / kFieldsPerRecord) + 1;
            const int field = static_cast<int>(index % kFieldsPerRecord) + 1;
            const bool had_cr = raw.find('\r') != std::string_view::npos;
            std::string line(raw);
            if (had_cr) {
                line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            }
            if (had_cr) {
                violation_at(file, record, field,
                             "carriage return in line (line ends must be LF only)");
            }
            if (last_without_lf) {
                violation_at(file, record, field, "last line does not end with a line feed");
            }
            lines.push_back(std::move(line));
            start = last_without_lf ? text.size() : end + 1;
        }

        const std::size_t whole = lines.size() / kFieldsPerRecord;
        const std::size_t rest = lines.size() % kFieldsPerRecord;
        if (rest != 0) {
            violation_at(file, 0, 0,
                         std::to_string(lines.size()) + " lines is not a multiple of " +
                             std::to_string(kFieldsPerRecord));
            violation_at(file, static_cast<int>(whole) + 1, 0,
                         "incomplete record: " + std::to_string(rest) + " of " +
                             std::to_string(kFieldsPerRecord) + " lines");
        }
        records_.reserve(records_.size() + whole);
        for (std::size_t r = 0; r < whole; ++r) {
            Record record;
            record.number = static_cast<int>(r) + 1;
            record.file = file;
            for (std::size_t f = 0; f < kFieldsPerRecord; ++f) {
                record.fields[f] = std::move(lines[r * kFieldsPerRecord + f]);
            }
            records_.push_back(std::move(record));
        }
    }

    static Kind kind_of(const Record& record) {
        const std::string& type = record.fields[kType];
        if (type == "1") {
            return Kind::kMultipleChoice;
        }
        if (type == "2") {
            return Kind::kTrueFalse;
        }
        return Kind::kUnknown;
    }

    void check_characters(const Record& record) {
        for (std::size_t f = 0; f < kFieldsPerRecord; ++f) {
            std::string bad;
            std::set<char> seen;
            for (char c : record.fields[f]) {
                if (!is_allowed(c) && seen.insert(c).second) {
                    bad += (bad.empty() ? "" : ", ") + describe_char(c);
                }
            }
            if (!bad.empty()) {
                violation(record, field_number(f), "character not allowed: " + bad);
            }
        }
    }

    void check_record(const Record& record) {
        const Fields& f = record.fields;
        check_characters(record);

        const Kind kind = kind_of(record);
        if (kind == Kind::kUnknown) {
            violation(
                record, field_number(kType),
                "type must be 1 (multiple choice) or 2 (true/false), found " + quoted(f[kType]));
        }
        if (f[kTrueFalseValue] != "1" && f[kTrueFalseValue] != "2") {
            violation(record, field_number(kTrueFalseValue),
                      "true/false value must be 1 or 2, found " + quoted(f[kTrueFalseValue]));
        }
        if (f[kUsed] != "1") {
            violation(record, field_number(kUsed),
                      "used flag must be 1, found " + quoted(f[kUsed]));
        }

        const int lines = check_question_lines(record);
        if (lines == 1 && kind == Kind::kTrueFalse) {
            violation(record, field_number(kType), "a one-line question must be multiple choice");
        }
        if (kind == Kind::kMultipleChoice) {
            check_answers(record);
        }
    }

    // Returns how many display lines the question takes, or 0 when the layout is broken.
    int check_question_lines(const Record& record) {
        const Fields& f = record.fields;
        for (std::size_t i = kLine1; i <= kLine3; ++i) {
            if (f[i].size() > kMaxQuestionLine) {
                violation(record, field_number(i),
                          "question line is " + std::to_string(f[i].size()) +
                              " characters, more than " + std::to_string(kMaxQuestionLine));
            }
            if (!is_blank(f[i]) && (f[i].front() == ' ' || f[i].back() == ' ')) {
                warning(record, field_number(i), "question line starts or ends with a space");
            }
        }
        if (is_blank(f[kLine1])) {
            violation(record, field_number(kLine1), "first question line is blank");
        }
        const bool line2_used = !is_blank(f[kLine2]);
        const bool line3_used = !is_blank(f[kLine3]);
        if (!line2_used && f[kLine2] != " ") {
            violation(record, field_number(kLine2), "an unused line 2 must hold a single space");
        }
        if (!line3_used && f[kLine3] != " " && f[kLine3] != "  ") {
            violation(record, field_number(kLine3), "an unused line 3 must hold a single space");
        }
        if (!line2_used && line3_used) {
            violation(record, field_number(kLine3), "line 3 is used after a blank line 2");
            return 0;
        }
        return line3_used ? 3 : (line2_used ? 2 : 1);
    }

    void check_answers(const Record& record) {
        const Fields& f = record.fields;
        std::vector<std::pair<std::string, std::size_t>> seen;  // four at most: a map costs more
        for (std::size_t i = kAnswerA; i <= kAnswerD; ++i) {
            const std::string& answer = f[i];
            if (is_blank(answer)) {
                violation(record, field_number(i), "answer is blank");
                continue;
            }
            if (answer.size() > kMaxAnswer) {
                violation(record, field_number(i),
                          "answer is " + std::to_string(answer.size()) + " characters, more than " +
                              std::to_string(kMaxAnswer));
            }
            if (answer.front() == ' ' || answer.back() == ' ') {
                warning(record, field_number(i), "answer starts or ends with a space");
            }
            std::string key = normalise(answer);
            const auto it = std::find_if(seen.begin(), seen.end(),
                                         [&](const auto& entry) { return entry.first == key; });
            if (it != seen.end()) {
                warning(record, field_number(i),
                        "same answer as field " + std::to_string(field_number(it->second)));
            } else {
                seen.emplace_back(std::move(key), i);
            }
        }
    }

    // All true/false records carry the same four hidden answer texts; the most common set
    // is taken as the right one so that a single odd record is the one flagged.
    void check_placeholders() {
        std::map<std::array<std::string, 4>, int> votes;
        std::vector<std::pair<const Record*, std::array<std::string, 4>>> tf;
        for (const Record& record : records_) {
            if (kind_of(record) != Kind::kTrueFalse) {
                continue;
            }
            std::array<std::string, 4> texts;
            for (std::size_t i = 0; i < 4; ++i) {
                texts[i] = record.fields[kAnswerA + i];
            }
            ++votes[texts];
            tf.emplace_back(&record, std::move(texts));
        }
        if (tf.empty()) {
            return;
        }
        // Ties go to the set seen first.
        const std::array<std::string, 4>* reference = &tf.front().second;
        for (const auto& entry : tf) {
            if (votes[entry.second] > votes[*reference]) {
                reference = &entry.second;
            }
        }
        for (const auto& [record, texts] : tf) {
            for (std::size_t i = 0; i < 4; ++i) {
                const int field = field_number(kAnswerA + i);
                if (texts[i].empty()) {
                    violation(*record, field, "true/false placeholder is empty");
                } else if (texts[i] != (*reference)[i]) {
                    violation(*record, field,
                              "true/false placeholder " + quoted(texts[i]) + " differs from " +
                                  quoted((*reference)[i]) +
                                  " used by the other true/false records");
                }
            }
        }
    }

    // Lower case, letters and digits only, single spaces.
    static std::string normalise(std::string_view text) {
        std::string out;
        bool space = true;
        for (char c : text) {
            const bool alnum =
                (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (alnum) {
                out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
                space = false;
            } else if (!space) {
                out.push_back(' ');
                space = true;
            }
        }
        if (!out.empty() && out.back() == ' ') {
            out.pop_back();
        }
        return out;
    }

    static std::vector<std::string> word_list(std::string_view text) {
        std::vector<std::string> words;
        std::istringstream in(normalise(text));
        std::string word;
        while (in >> word) {
            words.push_back(std::move(word));
        }
        return words;
    }

    static std::set<std::string> words_of(std::string_view text) {
        std::vector<std::string> list = word_list(text);
        return {std::make_move_iterator(list.begin()), std::make_move_iterator(list.end())};
    }

    void check_duplicate_questions() {
        struct Question {
            const Record* record;
            std::string text;
            std::set<std::string> words;
        };
        std::vector<Question> questions;
        questions.reserve(records_.size());
        for (const Record& record : records_) {
            std::string text = normalise(question_of(record));
            auto words = words_of(text);
            questions.push_back({&record, std::move(text), std::move(words)});
        }
        for (std::size_t b = 1; b < questions.size(); ++b) {
            for (std::size_t a = 0; a < b; ++a) {
                const Question& first = questions[a];
                const Question& later = questions[b];
                if (later.text.empty()) {
                    break;
                }
                if (first.text == later.text) {
                    warning(*later.record, 1, "same question as " + ref(*first.record));
                    break;
                }
                if (first.words.size() < kMinWordsForOverlap ||
                    later.words.size() < kMinWordsForOverlap) {
                    continue;
                }
                std::size_t common = 0;
                for (const std::string& w : later.words) {
                    common += first.words.count(w);
                }
                const std::size_t all = first.words.size() + later.words.size() - common;
                const double overlap = static_cast<double>(common) / static_cast<double>(all);
                if (overlap >= kNearDuplicateOverlap) {
                    warning(*later.record, 1,
                            "nearly the same question as " + ref(*first.record) + " (" +
                                std::to_string(static_cast<int>(overlap * 100.0)) +
                                "% of words shared)");
                    break;
                }
            }
        }
    }

    // The words that carry a text's meaning.
    static std::set<std::string> key_words(std::string_view text) {
        std::set<std::string> words = words_of(text);
        for (std::string_view stop : kStopWords) {
            words.erase(std::string(stop));
        }
        return words;
    }

    static std::string question_of(const Record& record) {
        return record.fields[kLine1] + " " + record.fields[kLine2] + " " + record.fields[kLine3];
    }

    // Marks the entry that lets `answer` stand in the question `question` (normalised text).
    bool allowed(const std::string& answer, const std::string& question,
                 std::vector<bool>& used) const {
        const auto& list = options_.allowed_give_aways;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string start = normalise(list[i].question_start);
            if (!start.empty() && normalise(list[i].answer) == normalise(answer) &&
                question.starts_with(start)) {
                used[i] = true;
                return true;
            }
        }
        return false;
    }

    // A right answer spelt out in another question is handed to a player who has met that
    // question, and a word of it in its own question singles it out among the options.
    void check_give_aways() {
        struct Question {
            const Record* record;
            std::string text;
            std::vector<std::string> words;
            std::set<std::string> key;
        };
        std::vector<Question> questions;
        questions.reserve(records_.size());
        for (const Record& record : records_) {
            const std::string joined = question_of(record);
            questions.push_back({&record, normalise(joined), word_list(joined), key_words(joined)});
        }
        std::vector<bool> used(options_.allowed_give_aways.size(), false);
        const int answer_field = field_number(kAnswerA);

        for (const Question& asked : questions) {
            const Record& record = *asked.record;
            if (kind_of(record) != Kind::kMultipleChoice) {
                continue;
            }
            const std::string& answer = record.fields[kAnswerA];

            // The answer as a run of words, less a leading article ("A shark" meets "the shark").
            std::vector<std::string> phrase = word_list(answer);
            if (!phrase.empty() &&
                (phrase.front() == "a" || phrase.front() == "an" || phrase.front() == "the")) {
                phrase.erase(phrase.begin());
            }
            if (!phrase.empty() && !std::all_of(phrase.begin(), phrase.end(), is_number)) {
                for (const Question& other : questions) {
                    if (other.record == &record ||
                        std::search(other.words.begin(), other.words.end(), phrase.begin(),
                                    phrase.end()) == other.words.end() ||
                        allowed(answer, other.text, used)) {
                        continue;
                    }
                    warning(record, answer_field,
                            "right answer " + quoted(answer) + " appears in the question of " +
                                ref(*other.record));
                }
            }

            std::set<std::string> in_wrong_answers;
            for (std::size_t i = kAnswerA + 1; i <= kAnswerD; ++i) {
                in_wrong_answers.merge(key_words(record.fields[i]));
            }
            std::set<std::string> shared;
            for (const std::string& w : key_words(answer)) {
                if (asked.key.count(w) != 0 && in_wrong_answers.count(w) == 0) {
                    shared.insert(w);
                }
            }
            if (!shared.empty() && !allowed(answer, asked.text, used)) {
                std::string list;
                for (const std::string& w : shared) {
                    list += (list.empty() ? "" : ", ") + quoted(w);
                }
                warning(record, answer_field,
                        "right answer " + quoted(answer) + " shares " + list +
                            " with its own question, and no wrong answer does");
            }
        }

        for (std::size_t i = 0; i < used.size(); ++i) {
            if (!used[i]) {
                const AllowedGiveAway& entry = options_.allowed_give_aways[i];
                set_warning("allow-list line " + std::to_string(entry.line) + " (" +
                            quoted(entry.answer) + " in " + quoted(entry.question_start) +
                            ") matches no give-away");
            }
        }
    }

    // A film named as "Title (YYYY)" in two questions with years one or two apart is one film
    // dated two ways (a festival year against a release year, say); remakes lie further apart.
    void check_film_years() {
        constexpr int kMaxApart = 2;       // years
        constexpr std::size_t kWords = 3;  // the title's last words make its key
        std::map<std::string, std::pair<int, const Record*>> first_seen;
        for (const Record& record : records_) {
            const std::string q = question_of(record);
            for (std::size_t open = q.find('('); open != std::string::npos;
                 open = q.find('(', open + 1)) {
                if (open + 6 > q.size() || q[open + 5] != ')' ||
                    !std::all_of(q.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                                 q.begin() + static_cast<std::ptrdiff_t>(open) + 5,
                                 [](char c) { return c >= '0' && c <= '9'; })) {
                    continue;
                }
                const int year = std::stoi(q.substr(open + 1, 4));
                std::vector<std::string> before = word_list(q.substr(0, open));
                if (before.empty()) {
                    continue;
                }
                const std::size_t from = before.size() > kWords ? before.size() - kWords : 0;
                std::string key;
                for (std::size_t i = from; i < before.size(); ++i) {
                    key += (key.empty() ? "" : " ") + before[i];
                }
                const auto [it, added] = first_seen.emplace(key, std::make_pair(year, &record));
                const int apart = std::abs(it->second.first - year);
                if (!added && apart > 0 && apart <= kMaxApart) {
                    warning(record, 1,
                            "names '" + key + "' as " + std::to_string(year) + ", " +
                                ref(*it->second.second) + " as " +
                                std::to_string(it->second.first));
                }
            }
        }
    }

    void expect_total(const char* what, int expected, int found) {
        if (expected != found) {
            violation_at(0, 0, 0,
                         "expected " + std::to_string(expected) + " " + what + ", found " +
                             std::to_string(found));
        }
    }

    void check_totals() {
        const SetTotals& want = options_.totals;
        SetTotals got{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        got.records = static_cast<int>(records_.size());
        for (const Record& record : records_) {
            const Fields& f = record.fields;
            const Kind kind = kind_of(record);
            if (kind == Kind::kMultipleChoice) {
                ++got.multiple_choice;
                got.multiple_choice_with_value_2 += f[kTrueFalseValue] == "2" ? 1 : 0;
            } else if (kind == Kind::kTrueFalse) {
                ++got.true_false;
                got.true_is_right += f[kTrueFalseValue] == "1" ? 1 : 0;
                got.false_is_right += f[kTrueFalseValue] == "2" ? 1 : 0;
            }
            const bool line2_used = !is_blank(f[kLine2]);
            const bool line3_used = !is_blank(f[kLine3]);
            if (!line2_used && !line3_used) {
                ++got.one_line;
            } else if (line2_used && !line3_used) {
                ++got.two_lines;
            } else if (line2_used && line3_used) {
                ++got.three_lines;
            }
            got.two_space_line3 += f[kLine3] == "  " ? 1 : 0;
        }
        expect_total("records", want.records, got.records);
        expect_total("multiple-choice records", want.multiple_choice, got.multiple_choice);
        expect_total("true/false records", want.true_false, got.true_false);
        expect_total("true/false records with True right", want.true_is_right, got.true_is_right);
        expect_total("true/false records with False right", want.false_is_right,
                     got.false_is_right);
        expect_total("multiple-choice records with value 2 in field 8",
                     want.multiple_choice_with_value_2, got.multiple_choice_with_value_2);
        expect_total("one-line questions", want.one_line, got.one_line);
        expect_total("two-line questions", want.two_lines, got.two_lines);
        expect_total("three-line questions", want.three_lines, got.three_lines);
        expect_total("records whose line 3 holds two spaces", want.two_space_line3,
                     got.two_space_line3);
    }

    const Options& options_;
    Report report_;
    std::vector<Record> records_;
    std::vector<std::string> files_;  // the files' names; empty for one unnamed text
};

}  // namespace

Report check_question_set(std::string_view text, const Options& options) {
    return Checker(options).run(text);
}

Report check_question_files(const std::vector<SetFile>& files, const Options& options) {
    return Checker(options).run(files);
}

std::vector<AllowedGiveAway> parse_allow_list(std::string_view text,
                                              std::vector<std::string>& errors) {
    std::vector<AllowedGiveAway> entries;
    const auto trim = [](std::string_view s) {
        const std::size_t first = s.find_first_not_of(" \t\r");
        if (first == std::string_view::npos) {
            return std::string_view{};
        }
        return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
    };
    int number = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::size_t bar = line.find('|');
        const std::string_view answer = trim(line.substr(0, bar));
        const std::string_view question =
            bar == std::string_view::npos ? std::string_view{} : trim(line.substr(bar + 1));
        if (answer.empty() || question.empty() || question.find('|') != std::string_view::npos) {
            errors.push_back("line " + std::to_string(number) +
                             ": expected 'answer | start of the question'");
            continue;
        }
        entries.push_back({std::string(answer), std::string(question), number});
    }
    return entries;
}

std::string format_issue(const Issue& issue) {
    std::string where;
    if (!issue.file.empty()) {
        where = issue.file + ":" + (issue.line > 0 ? std::to_string(issue.line) + ":" : "") + " ";
    }
    return where + "record " + std::to_string(issue.record) + " field " +
           std::to_string(issue.field) + ": " + issue.message;
}

}  // namespace ht::question_check
