// The question-set checker: the shipped set passes, and each fault is reported once at its place.
#include "bank/question_check.hpp"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace qc = ht::question_check;

namespace {

using Record = std::array<std::string, qc::kFieldsPerRecord>;

Record mc(std::string l1, std::string l2, std::string l3, std::string right = "Right answer") {
    return {std::move(l1), std::move(l2),
            std::move(l3), std::move(right),
            "Wrong one",   "Wrong two",
            "Wrong three", "1",
            "1",           "1"};
}

Record tf(std::string l1, std::string l2, std::string l3, bool true_is_right) {
    return {std::move(l1), std::move(l2),
            std::move(l3), "True",
            "False",       "-",
            "-",           true_is_right ? "1" : "2",
            "2",           "1"};
}

std::string join(const std::vector<Record>& records) {
    std::string text;
    for (const Record& record : records) {
        for (const std::string& field : record) {
            text += field;
            text += '\n';
        }
    }
    return text;
}

// A distinct made-up word per number, so generated questions do not look alike.
std::string word_for(int n) {
    std::string w = "q";
    do {
        w.push_back(static_cast<char>('a' + n % 26));
        n /= 26;
    } while (n > 0);
    return w;
}

// A whole set that meets every total of the shipped set.
std::vector<Record> full_valid_set() {
    const qc::SetTotals t;
    std::vector<Record> records;
    int n = 0;
    auto line = [&](const char* lead) { return std::string(lead) + " " + word_for(n++) + "?"; };

    for (int i = 0; i < t.one_line; ++i) {
        records.push_back(mc(line("Who made"), " ", " "));
    }
    const int mc_two = t.multiple_choice - t.one_line - (t.three_lines - t.true_false / 2);
    for (int i = 0; i < mc_two; ++i) {
        records.push_back(mc(line("Which film"), line("has"), " "));
    }
    for (int i = 0; i < t.three_lines - t.true_false / 2; ++i) {
        records.push_back(mc(line("Where is"), line("set"), line("and")));
    }
    for (int i = 0; i < t.true_false; ++i) {
        const bool three = i < t.true_false / 2;
        records.push_back(
            tf(line("It is so that"), line("in"), three ? line("with") : " ", i < t.true_is_right));
    }
    for (int i = 0; i < t.multiple_choice_with_value_2; ++i) {
        records[static_cast<std::size_t>(20 + i)][7] = "2";
    }
    records[0][2] = "  ";
    return records;
}

// Five records covering both types and all three layouts; totals are not checked.
std::vector<Record> small_set() {
    return {
        mc("Who directed Nosferatu (1922)?", " ", " ", "F. W. Murnau"),
        tf("Bela Lugosi played Dracula on", "Broadway before the 1931 film.", " ", true),
        tf("Psycho (1960) was shot in colour,", "unlike most thrillers", "of its day.", false),
        mc("What breed of dog is the rabid", "killer in Cujo (1983)?", " ", "Saint Bernard"),
        tf("Rick Baker won the first Oscar", "for Best Makeup.", " ", true),
    };
}

qc::Report check_small(const std::vector<Record>& records) {
    qc::Options options;
    options.check_totals = false;
    return qc::check_question_set(join(records), options);
}

std::string describe(const std::vector<qc::Issue>& issues) {
    std::string out;
    for (const auto& issue : issues) {
        out += qc::format_issue(issue) + "\n";
    }
    return out;
}

bool has_issue(const std::vector<qc::Issue>& issues, int record, int field,
               const std::string& fragment) {
    for (const auto& issue : issues) {
        if (issue.record == record && issue.field == field &&
            issue.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string read_source_file(const std::string& name) {
    const std::string path = std::string(HT_SOURCE_DIR) + "/" + name;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ShippedQuestionSet, PassesEveryRuleWithoutWarnings) {
    const std::string text = read_source_file("bank/builtin_questions.txt");
    std::vector<std::string> errors;
    qc::Options options;
    options.allowed_give_aways =
        qc::parse_allow_list(read_source_file("bank/builtin_questions_not_give_aways.txt"), errors);
    EXPECT_TRUE(errors.empty()) << errors.front();

    const qc::Report report = qc::check_question_set(text, options);
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    EXPECT_TRUE(report.warnings.empty()) << describe(report.warnings);
}

TEST(QuestionCheck, GeneratedFullSetPasses) {
    const qc::Report report = qc::check_question_set(join(full_valid_set()));
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    EXPECT_TRUE(report.warnings.empty()) << describe(report.warnings);
}

TEST(QuestionCheck, SmallSetPassesWithoutTotals) {
    const qc::Report report = check_small(small_set());
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    EXPECT_TRUE(report.warnings.empty()) << describe(report.warnings);
}

struct RecordFault {
    const char* name;
    std::function<void(std::vector<Record>&)> spoil;
    int record;
    int field;
    const char* fragment;
};

// Keeps test listings readable: gtest would otherwise dump the struct's bytes.
void PrintTo(const RecordFault& fault, std::ostream* os) {
    *os << fault.name;
}

class RecordFaults : public ::testing::TestWithParam<RecordFault> {};

TEST_P(RecordFaults, ReportedOnceAtTheRightPlace) {
    const RecordFault& fault = GetParam();
    std::vector<Record> records = small_set();
    fault.spoil(records);
    const qc::Report report = check_small(records);
    ASSERT_EQ(report.violations.size(), 1u) << describe(report.violations);
    const qc::Issue& issue = report.violations.front();
    EXPECT_EQ(issue.record, fault.record) << issue.message;
    EXPECT_EQ(issue.field, fault.field) << issue.message;
    EXPECT_NE(issue.message.find(fault.fragment), std::string::npos) << issue.message;
}

const RecordFault kRecordFaults[] = {
    {"LineOf43Characters", [](auto& r) { r[3][0] = std::string(42, 'a') + "?"; }, 4, 1,
     "43 characters"},
    {"Line2Over42", [](auto& r) { r[1][1] = std::string(43, 'b'); }, 2, 2, "more than 42"},
    {"BlankLine2ThenLine3", [](auto& r) { r[0][2] = "and more?"; }, 1, 3, "blank line 2"},
    {"EmptyUnusedLine2", [](auto& r) { r[0][1] = ""; }, 1, 2, "single space"},
    {"TwoSpacesInLine2", [](auto& r) { r[0][1] = "  "; }, 1, 2, "single space"},
    {"ThreeSpacesInLine3", [](auto& r) { r[1][2] = "   "; }, 2, 3, "single space"},
    {"BlankFirstLine", [](auto& r) { r[1][0] = " "; }, 2, 1, "blank"},
    {"DoubleQuote", [](auto& r) { r[3][5] = "\"Wrong\""; }, 4, 6, "'\"'"},
    {"Ampersand", [](auto& r) { r[0][0] = "Tucker & Dale?"; }, 1, 1, "'&'"},
    {"Accent", [](auto& r) { r[0][3] = "Georges M\xc3\xa9li\xc3\xa8s"; }, 1, 4, "byte 0xC3"},
    {"Tab", [](auto& r) { r[1][0] = "Bela\tLugosi"; }, 2, 1, "byte 0x09"},
    {"CarriageReturn", [](auto& r) { r[2][4] += "\r"; }, 3, 5, "carriage return"},
    {"OtherPlaceholders", [](auto& r) { r[2][5] = "Maybe"; }, 3, 6, "placeholder"},
    {"EmptyPlaceholder", [](auto& r) { r[1][6] = ""; }, 2, 7, "empty"},
    {"AnswerOf34Characters", [](auto& r) { r[0][3] = std::string(34, 'x'); }, 1, 4, "34"},
    {"BlankAnswer", [](auto& r) { r[3][6] = " "; }, 4, 7, "blank"},
    {"EmptyAnswer", [](auto& r) { r[3][4] = ""; }, 4, 5, "blank"},
    {"BadType", [](auto& r) { r[0][8] = "3"; }, 1, 9, "type"},
    {"BadTrueFalseValue", [](auto& r) { r[1][7] = "0"; }, 2, 8, "1 or 2"},
    {"UsedFlagNotOne", [](auto& r) { r[3][9] = "0"; }, 4, 10, "used flag"},
    {"OneLineTrueFalse", [](auto& r) { r[1][1] = " "; }, 2, 9, "one-line"},
};

INSTANTIATE_TEST_SUITE_P(QuestionCheck, RecordFaults, ::testing::ValuesIn(kRecordFaults),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(QuestionCheck, LongestAllowedLinesAndAnswersPass) {
    std::vector<Record> records = small_set();
    records[0][0] = std::string(41, 'a') + "?";
    records[0][3] = std::string(33, 'z');
    records[3][4] = "A";
    const qc::Report report = check_small(records);
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
}

TEST(QuestionCheck, ReportsEveryFaultAtOnce) {
    std::vector<Record> records = small_set();
    records[0][0] = std::string(50, 'a');
    records[2][5] = "Perhaps";
    records[3][3] = "Saint Bernard;";
    const qc::Report report = check_small(records);
    EXPECT_EQ(report.violations.size(), 3u) << describe(report.violations);
    EXPECT_TRUE(has_issue(report.violations, 1, 1, "more than 42"));
    EXPECT_TRUE(has_issue(report.violations, 3, 6, "placeholder"));
    EXPECT_TRUE(has_issue(report.violations, 4, 4, "';'"));
}

TEST(QuestionCheck, MissingFinalLineFeed) {
    std::string text = join(small_set());
    text.pop_back();
    qc::Options options;
    options.check_totals = false;
    const qc::Report report = qc::check_question_set(text, options);
    ASSERT_EQ(report.violations.size(), 1u) << describe(report.violations);
    EXPECT_TRUE(has_issue(report.violations, 5, 10, "line feed"));
}

TEST(QuestionCheck, LinesThatDoNotMakeWholeRecords) {
    qc::Options options;
    options.check_totals = false;

    std::string missing_line = join(small_set());
    missing_line.erase(missing_line.rfind("1\n"));  // drop the last record's used flag
    const qc::Report short_report = qc::check_question_set(missing_line, options);
    EXPECT_TRUE(has_issue(short_report.violations, 0, 0, "49 lines"))
        << describe(short_report.violations);
    EXPECT_TRUE(has_issue(short_report.violations, 5, 0, "9 of 10"));

    // A blank line between records shifts everything after it.
    std::string gap = join(small_set());
    gap.insert(gap.find("Bela"), "\n");
    EXPECT_TRUE(has_issue(qc::check_question_set(gap, options).violations, 0, 0, "51 lines"));
}

TEST(QuestionCheck, EmptyText) {
    const qc::Report report = qc::check_question_set("");
    ASSERT_EQ(report.violations.size(), 1u) << describe(report.violations);
    EXPECT_TRUE(has_issue(report.violations, 0, 0, "empty"));
}

TEST(QuestionCheck, OddPlaceholderRecordIsTheOneFlagged) {
    std::vector<Record> records = small_set();
    records[1][3] = "Yes";  // one odd record among three true/false records
    const qc::Report report = check_small(records);
    ASSERT_EQ(report.violations.size(), 1u) << describe(report.violations);
    EXPECT_TRUE(has_issue(report.violations, 2, 4, "'True'"));
}

struct TotalsFault {
    const char* name;
    std::function<void(std::vector<Record>&)> spoil;
    const char* fragment;
};

void PrintTo(const TotalsFault& fault, std::ostream* os) {
    *os << fault.name;
}

class TotalsFaults : public ::testing::TestWithParam<TotalsFault> {};

TEST_P(TotalsFaults, ReportedAsWholeSetRule) {
    std::vector<Record> records = full_valid_set();
    GetParam().spoil(records);
    const qc::Report report = qc::check_question_set(join(records));
    ASSERT_FALSE(report.violations.empty());
    for (const auto& issue : report.violations) {
        EXPECT_EQ(issue.record, 0) << qc::format_issue(issue);
        EXPECT_EQ(issue.field, 0) << qc::format_issue(issue);
    }
    EXPECT_TRUE(has_issue(report.violations, 0, 0, GetParam().fragment))
        << describe(report.violations);

    // The same set passes once the totals are not asked for.
    qc::Options options;
    options.check_totals = false;
    EXPECT_TRUE(qc::check_question_set(join(records), options).ok());
}

const TotalsFault kTotalsFaults[] = {
    {"OneRecordShort", [](auto& r) { r.pop_back(); }, "expected 227 records, found 226"},
    {"OneRecordTooMany", [](auto& r) { r.push_back(mc("Who wrote the novel Psycho?", " ", " ")); },
     "expected 185 multiple-choice records, found 186"},
    {"TrueFalseTurnedIntoChoice",
     [](auto& r) {
         Record& last = r.back();
         last = mc(last[0], last[1], last[2]);
     },
     "expected 42 true/false records, found 41"},
    {"TrueFalseSplit", [](auto& r) { r.back()[7] = "1"; },
     "expected 29 true/false records with True right, found 30"},
    {"FourthChoiceWithValue2", [](auto& r) { r[40][7] = "2"; }, "value 2 in field 8, found 4"},
    {"TwoLinesBecomeThree", [](auto& r) { r[30][2] = "for real?"; },
     "expected 65 three-line questions, found 66"},
    {"OneLineBecomesTwo", [](auto& r) { r[5][1] = "in 1931?"; },
     "expected 17 one-line questions, found 16"},
    {"NoTwoSpaceLine3", [](auto& r) { r[0][2] = " "; }, "two spaces, found 0"},
    {"SecondTwoSpaceLine3", [](auto& r) { r[1][2] = "  "; }, "two spaces, found 2"},
};

INSTANTIATE_TEST_SUITE_P(QuestionCheck, TotalsFaults, ::testing::ValuesIn(kTotalsFaults),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(QuestionCheck, WarnsAboutRepeatedQuestions) {
    std::vector<Record> records = small_set();
    // Same words, other case and marks.
    records.push_back(mc("who directed NOSFERATU", "(1922)", " ", "F. W. Murnau"));
    // Nearly the same: one word changed out of many.
    records.push_back(mc("What breed of dog is the rabid", "monster in Cujo (1983)?", " "));
    const qc::Report report = check_small(records);
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    ASSERT_EQ(report.warnings.size(), 2u) << describe(report.warnings);
    EXPECT_TRUE(has_issue(report.warnings, 6, 1, "same question as record 1"));
    EXPECT_TRUE(has_issue(report.warnings, 7, 1, "nearly the same question as record 4"));
}

TEST(QuestionCheck, QuestionsSharingAFewWordsAreNotFlagged) {
    std::vector<Record> records = small_set();
    records.push_back(mc("Who directed Ugetsu (1953)?", " ", " "));
    records.push_back(mc("What breed of dog is Hooch in", "Turner and Hooch?", " "));
    EXPECT_TRUE(check_small(records).warnings.empty()) << describe(check_small(records).warnings);
}

TEST(QuestionCheck, WarnsAboutRepeatedAnswersInARecord) {
    std::vector<Record> records = small_set();
    records[3][6] = "saint bernard";
    const qc::Report report = check_small(records);
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    ASSERT_EQ(report.warnings.size(), 1u) << describe(report.warnings);
    EXPECT_TRUE(has_issue(report.warnings, 4, 7, "same answer as field 4"));
}

// Right answers meeting questions: records 1 to 3 give something away, 4, 5 and 10 do not.
std::vector<Record> give_away_set() {
    Record named_elsewhere =
        mc("Who wrote and directed Hellraiser", "(1987)?", " ", "Clive Barker");
    Record own_word = mc("In Eyes Without a Face (1960), what does",
                         "the surgeon want for his daughter?", " ", "A new face");
    own_word[4] = "New eyes";
    Record article_dropped =
        mc("In Zombi 2 (1979), a zombie fights", "which animal under the sea?", " ", "A shark");
    // The word is in every option, so it singles nothing out; a year is no give-away either.
    Record shared_by_all =
        mc("In The Host (2006), the creature comes", "out of which river?", " ", "The Han River");
    shared_by_all[4] = "The Yalu River";
    shared_by_all[5] = "The Geum River";
    shared_by_all[6] = "The Nakdong River";
    Record year = mc("In which year is Late Night with the", "Devil (2023) set?", " ", "1977");
    return {
        named_elsewhere,
        own_word,
        article_dropped,
        shared_by_all,
        year,
        tf("Candyman (1992) adapts a Clive Barker", "story.", " ", true),
        tf("Jaws (1975) ends with the death of", "the shark.", " ", true),
        tf("Suspiria (1977) is set at a dance", "academy in Freiburg.", " ", true),
        tf("In Children of the Corn (1984), the", "children kill the adults of the town.", " ",
           true),
        // Only the whole answer counts, so "children" alone is no match.
        mc("For whom does La Llorona, the weeping", "woman, cry?", " ", "Her children"),
    };
}

TEST(QuestionCheck, WarnsAboutRightAnswersThatQuestionsGiveAway) {
    const qc::Report report = check_small(give_away_set());
    EXPECT_TRUE(report.violations.empty()) << describe(report.violations);
    EXPECT_EQ(report.warnings.size(), 3u) << describe(report.warnings);
    EXPECT_TRUE(
        has_issue(report.warnings, 1, 4, "'Clive Barker' appears in the question of record 6"));
    EXPECT_TRUE(has_issue(report.warnings, 2, 4, "shares 'face' with its own question"));
    EXPECT_TRUE(has_issue(report.warnings, 3, 4, "'A shark' appears in the question of record 7"));
}

TEST(QuestionCheck, AllowListSilencesOnlyItsOwnPairAndReportsStaleEntries) {
    std::vector<std::string> errors;
    qc::Options options;
    options.check_totals = false;
    options.allowed_give_aways = qc::parse_allow_list(
        "# not give-aways\n"
        "\n"
        "a SHARK | Jaws (1975) ends with\n"
        "A new face | In Eyes Without a Face (1960)\n"
        "Clive Barker | Who wrote and directed Hellraiser\n",  // its own question, not record 6
        errors);
    ASSERT_TRUE(errors.empty()) << errors.front();
    const qc::Report report = qc::check_question_set(join(give_away_set()), options);
    EXPECT_EQ(report.warnings.size(), 2u) << describe(report.warnings);
    EXPECT_TRUE(has_issue(report.warnings, 1, 4, "appears in the question of record 6"));
    EXPECT_TRUE(has_issue(report.warnings, 0, 0, "allow-list line 5"));
}

TEST(QuestionCheck, AllowListLinesOfTheWrongForm) {
    std::vector<std::string> errors;
    const auto entries = qc::parse_allow_list(
        "Billy | In Gremlins (1984)\r\n"
        "no bar here\n"
        " | no answer\n"
        "no question |  \n"
        "one | two | three\n",
        errors);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].answer, "Billy");
    EXPECT_EQ(entries[0].question_start, "In Gremlins (1984)");
    EXPECT_EQ(entries[0].line, 1);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[0].find("line 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[3].find("line 5"), std::string::npos) << errors[3];
}

TEST(QuestionCheck, FormatsIssues) {
    EXPECT_EQ(qc::format_issue({12, 3, "line 3 is used after a blank line 2"}),
              "record 12 field 3: line 3 is used after a blank line 2");
}

}  // namespace
