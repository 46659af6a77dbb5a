// Question sets read with the question rules the checker uses, so a set the checker passes
// plays whole, and a damaged one plays what is sound in it.
#include "bank/question_set.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "bank/question_check.hpp"
#include "platform/services/ini.hpp"

namespace ht {

namespace {

constexpr std::size_t kMaxIdLength = 32;
constexpr std::size_t kMaxTitle = 40;         // characters the sets screen shows on a line
constexpr std::size_t kMaxDescription = 100;  // characters
constexpr std::size_t kMaxOther = 60;

// Printable ASCII only (what the fonts draw), cut to `limit`, blanks trimmed.
std::string clean(std::string_view text, std::size_t limit) {
    std::string out;
    for (const char c : text) {
        if (out.size() >= limit) {
            break;
        }
        out += c >= 0x20 && c <= 0x7e ? c : '?';
    }
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

}  // namespace

bool is_set_id(std::string_view id) {
    return !id.empty() && id.size() <= kMaxIdLength && id != kBuiltinSetId &&
           std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
           });
}

void apply_set_header(QuestionSet& set, std::string_view ini_text) {
    const IniDoc doc = IniDoc::parse(ini_text.substr(0, std::min(ini_text.size(), kMaxSetBytes)));
    const auto take = [&](const char* key, std::string& field, std::size_t limit) {
        if (const auto value = doc.get("set", key)) {
            if (std::string v = clean(*value, limit); !v.empty()) {
                field = std::move(v);
            }
        }
    };
    take("title", set.title, kMaxTitle);
    take("description", set.description, kMaxDescription);
    take("author", set.author, kMaxOther);
    take("version", set.version, kMaxOther);
    take("licence", set.licence, kMaxOther);
    take("language", set.language, kMaxOther);
}

void read_set_records(QuestionSet& set, std::string_view file_name, std::string_view text) {
    if (set.title.empty()) {
        set.title = set.id;
    }
    const std::string name(file_name);
    if (text.size() > kMaxSetBytes) {
        set.problems.push_back(name + ": larger than 1 MiB, so not read");
        return;
    }
    namespace qc = question_check;
    qc::Options rules;
    rules.check_totals = false;
    rules.across_records = false;
    const qc::Report report = qc::check_question_files({{name, text}}, rules);
    // The first fault of each record names it; the record is skipped.
    std::map<int, const qc::Issue*> bad;
    for (const qc::Issue& issue : report.violations) {
        bad.emplace(issue.record, &issue);
    }
    std::size_t named = 0;
    std::size_t unnamed = 0;
    for (const auto& [record, issue] : bad) {
        if (named < kMaxSetProblemsNamed) {
            set.problems.push_back(qc::format_issue(*issue));
            ++named;
        } else {
            ++unnamed;
        }
    }
    // Whole records only: a record the rules passed has exactly ten LF-ended lines.
    std::size_t at = 0;
    int number = 0;
    int dropped_over_limit = 0;
    while (at < text.size()) {
        std::size_t end = at;
        for (int line = 0; line < 10 && end != std::string_view::npos; ++line) {
            end = text.find('\n', end);
            end = end == std::string_view::npos ? end : end + 1;
        }
        if (end == std::string_view::npos) {
            break;
        }
        ++number;
        if (bad.count(number) == 0) {
            if (set.records < kMaxSetRecords) {
                set.seed.append(text.substr(at, end - at));
                ++set.records;
            } else {
                ++dropped_over_limit;
            }
        }
        at = end;
    }
    set.skipped = static_cast<int>(std::count_if(bad.begin(), bad.end(),
                                                 [](const auto& b) { return b.first > 0; })) +
                  dropped_over_limit;
    if (unnamed > 0) {
        set.problems.push_back(name + ": " + std::to_string(unnamed) + " more records skipped");
    }
    if (dropped_over_limit > 0) {
        set.problems.push_back(name + ": only the first " + std::to_string(kMaxSetRecords) +
                               " good records are played; " + std::to_string(dropped_over_limit) +
                               " more left out");
    }
    if (set.records == 0) {
        set.seed.clear();
        set.problems.push_back(name + ": no question in it can be played, so the set is off");
    }
}

}  // namespace ht
