// Question sets: the header, the records the rules pass, and damaged or hostile files.
#include "bank/question_set.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bank/question_check.hpp"

namespace ht {
namespace {

std::string record(const std::string& line1, const std::string& right = "Right answer",
                   const std::string& type = "1") {
    if (type == "2") {
        return line1 + "\n \n \nTrue\nFalse\n-\n-\n1\n2\n1\n";
    }
    return line1 + "\nsecond line\n \n" + right + "\nWrong one\nWrong two\nWrong three\n1\n" +
           type + "\n1\n";
}

QuestionSet read(const std::string& text) {
    QuestionSet set;
    set.id = "mine";
    read_set_records(set, "sets/mine.txt", text);
    return set;
}

TEST(QuestionSet, IdsAreNamesNeverPaths) {
    for (const char* good : {"classics", "video-years", "a1", "x"}) {
        EXPECT_TRUE(is_set_id(good)) << good;
    }
    for (const char* bad : {"", "builtin", "../etc", "a/b", "A", "a.b", "a b", "sp\xc3\xa9", "a\\b",
                            "012345678901234567890123456789012"}) {
        EXPECT_FALSE(is_set_id(bad)) << bad;
    }
}

TEST(QuestionSet, TheHeaderGivesTitleAndTheRestInPrintableText) {
    QuestionSet set;
    set.id = "mine";
    apply_set_header(set, "[set]\ntitle = My \x01Set\ndescription = " + std::string(300, 'd') +
                              "\nlicence = CC BY 4.0\npath = ../../etc/passwd\n");
    EXPECT_EQ(set.title, "My ?Set");
    EXPECT_EQ(set.description.size(), 100u);
    EXPECT_EQ(set.licence, "CC BY 4.0");
    QuestionSet bare;
    bare.id = "bare";
    apply_set_header(bare, "not an ini file \xff\n[");
    read_set_records(bare, "bare.txt", record("Who directed Onibaba (1964)?"));
    EXPECT_EQ(bare.title, "bare");  // no title: the id
}

// One table of faults, each checked by the rules the checker reports and by the game's reader,
// which skips the record and names it with its file and line: the same rules in both.
TEST(QuestionSet, EveryRecordTheCheckerFaultsIsSkippedByTheGameWithFileAndLine) {
    const std::string good = record("A good question?");
    const struct {
        const char* fault;
        std::string bad;
        const char* said;
    } kCases[] = {
        {"a line over the width", record(std::string(43, 'q')), "more than 42"},
        {"an answer over the width", record("Long answer?", std::string(34, 'a')), "more than 33"},
        {"a byte that is not ASCII", record("Caf\xc3\xa9 question?"), "character not allowed"},
        {"invalid UTF-8", record("Bad \xff byte?"), "character not allowed"},
        {"a carriage return", "Question?\r\n \n \nA\nB\nC\nD\n1\n1\n1\n", "carriage return"},
        {"a type that is neither", record("Odd type?", "Right", "7"), "type must be"},
        {"a blank first line", record(" "), "first question line is blank"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.fault);
        const std::string text = good + c.bad + good;
        question_check::Options rules;
        rules.check_totals = false;
        const auto report = question_check::check_question_files({{"sets/mine.txt", text}}, rules);
        ASSERT_FALSE(report.ok());
        EXPECT_EQ(report.violations.front().record, 2);
        const QuestionSet set = read(text);
        EXPECT_EQ(set.records, 2);
        EXPECT_EQ(set.seed, good + good);
        ASSERT_FALSE(set.problems.empty());
        EXPECT_EQ(set.problems.front().rfind("sets/mine.txt:1", 0), 0u) << set.problems.front();
        EXPECT_NE(set.problems.front().find(c.said), std::string::npos) << set.problems.front();
    }
}

TEST(QuestionSet, ADamagedHugeOrHostileFileIsRefusedOrCutWithOneClearWord) {
    const struct {
        const char* what;
        std::string text;
        int records;
        const char* said;
    } kCases[] = {
        {"empty", "", 0, "no question in it can be played"},
        {"binary",
         std::string("\x7f"
                     "ELF\0\0\x01\x02",
                     8) +
             std::string(4000, '\0'),
         0, "no question in it can be played"},
        {"over 1 MiB", std::string(kMaxSetBytes + 1, '\n'), 0, "larger than 1 MiB"},
        {"cut short", record("Whole?") + "Half a record\n \n", 1, "incomplete record"},
        {"no line end at the end", record("Whole?") + record("Last?").substr(0, 40), 1,
         "line feed"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        const QuestionSet set = read(c.text);
        EXPECT_EQ(set.records, c.records);
        EXPECT_EQ(set.usable(), c.records > 0);
        std::string said;
        for (const auto& p : set.problems) {
            said += p + "\n";
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_LE(set.problems.size(), kMaxSetProblemsNamed + 2);
    }
}

TEST(QuestionSet, TenThousandRecordsPlayTheFirstFiveThousandAndSaySo) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += record("Question number " + std::to_string(i) + "?");
    }
    ASSERT_LE(text.size(), kMaxSetBytes);
    const QuestionSet set = read(text);
    EXPECT_EQ(set.records, kMaxSetRecords);
    EXPECT_EQ(set.skipped, 10000 - kMaxSetRecords);
    ASSERT_EQ(set.problems.size(), 1u);
    EXPECT_NE(set.problems[0].find("first 5000"), std::string::npos) << set.problems[0];
}

TEST(QuestionSet, ManyFaultsAreNamedUpToTheBoundThenCounted) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += record(std::string(50, 'q'));
    }
    text += record("The one good question?");
    const QuestionSet set = read(text);
    EXPECT_EQ(set.records, 1);
    EXPECT_EQ(set.skipped, 100);
    ASSERT_EQ(set.problems.size(), kMaxSetProblemsNamed + 1);
    EXPECT_NE(set.problems.back().find("80 more records skipped"), std::string::npos);
}

}  // namespace
}  // namespace ht
