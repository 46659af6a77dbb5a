// The bank file on real files in a temporary storage folder, with small hand-made sets.
#include "bank/question_bank.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bank/builtin_questions.hpp"
#include "bank/rotation.hpp"
#include "platform/services/temp_folder.hpp"
#include "support/file_size_limit.hpp"

using namespace std::string_literals;

namespace ht {
using test::FileSizeLimit;
namespace {

namespace fs = std::filesystem;

constexpr int kBuiltinRecords = 227;

class BankTest : public ::testing::Test {
  protected:
    void put(const std::string& content) const {
        std::ofstream(dir / "qbank22.txt", std::ios::binary) << content;
    }
    std::string file(std::size_t max_bytes = std::string::npos) const {
        std::ifstream in(dir / "qbank22.txt", std::ios::binary);
        if (max_bytes != std::string::npos) {
            std::string head(max_bytes, '\0');
            in.read(head.data(), static_cast<std::streamsize>(max_bytes));
            return head;
        }
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Marks record k, saves (which must fail) and opens the quiz again.
    void mark_then_reopen(std::size_t k, const Storage& s) {
        table.questionbankarray[k][kUsedField] = "2";
        EXPECT_FALSE(script_savedatabase(table, s));
        table.totalnumberofquestions = table.numberofusedquestions = 0;
        script_check_database(table, s);
        script_load_questionbankarray(table, s);
        EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    }

    const TempFolder temp{"ht-bank"};
    const fs::path dir = temp.path();
    std::ostringstream log;
    const Storage storage{dir, log};
    BankTable table;
};

// One record: field 1 and field 10 as given, "f2".."f9" between.
std::string record(const std::string& first, const std::string& used) {
    std::string out = first + "\n";
    for (int j = 2; j <= 9; ++j) {
        out += "f" + std::to_string(j) + "\n";
    }
    return out + used + "\n";
}

TEST(BuiltinSet, EmbedsTheShippedFileExactly) {
    const fs::path source = fs::path(HT_SOURCE_DIR) / "bank" / "builtin_questions.txt";
    if (!fs::exists(source)) {
        GTEST_SKIP() << "bank/builtin_questions.txt is not written yet";
    }
    std::ifstream in(source, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string_view set = builtin_question_set();
    ASSERT_FALSE(set.empty());
    ASSERT_EQ(set.size(), text.str().size());
    EXPECT_TRUE(set == text.str());  // not EXPECT_EQ: a mismatch would print the whole set
    EXPECT_EQ(std::count(set.begin(), set.end(), '\n'), 10 * kBuiltinRecords);
    EXPECT_EQ(set.back(), '\n');
}

TEST_F(BankTest, SeedWritesTheBuiltinSetAndLoadsIt) {
    table.numberofusedquestions = 9;
    script_rewrite_database(table, storage);
    EXPECT_EQ(file(), builtin_question_set());
    ASSERT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    EXPECT_EQ(table.numberofusedquestions, 0);
    EXPECT_EQ(serialize_bank(table), builtin_question_set());

    // A seed over a file with questions marked used gives the same file as a fresh one.
    table.questionbankarray[0][kUsedField] = "2";
    ASSERT_TRUE(script_savedatabase(table, storage));
    script_rewrite_database(table, storage);
    EXPECT_EQ(file(), builtin_question_set());
    EXPECT_EQ(table.numberofusedquestions, 0);
}

TEST_F(BankTest, LoadSeedsAMissingFileAndTheCheckLeavesAnExistingOneAlone) {
    script_load_questionbankarray(table, storage);
    EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    EXPECT_EQ(table.numberofusedquestions, 0);
    EXPECT_EQ(file(), builtin_question_set());

    const std::string mine = record("mine", "2");
    put(mine);
    script_check_database(table, storage);
    EXPECT_EQ(file(), mine);
    fs::remove(dir / "qbank22.txt");
    script_check_database(table, storage);
    EXPECT_EQ(file(), builtin_question_set());
    EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);
}

TEST_F(BankTest, DamagedFilesLoadToTheirCountsWithoutCrashing) {
    std::string junk;  // every byte value, a '\n' every 256 bytes, no '\n' at the end
    for (int i = 0; i < 256 * 20; ++i) {
        junk += static_cast<char>(i % 256);
    }
    struct Case {
        const char* name;
        std::string content;
        int total;
        int used;
    };
    const Case cases[] = {
        {"empty", "", 0, 0},
        {"one used record", record("q", "2"), 1, 1},
        {"unused flags", record("a", "1") + record("b", "7") + record("c", "2x") + record("d", ""),
         4, 0},
        {"flag with a leading zero", record("a", "02"), 1, 1},
        {"15 lines: the short record counts, its empty flag is not used",
         record("a", "2") + "1\n2\n3\n4\n5\n", 2, 1},
        {"one empty line after the last record", record("a", "2") + record("b", "2") + "\n", 3, 2},
        {"no newline at the end", record("a", "1") + "z", 2, 0},
        {"CR LF", "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n2\r\n", 1, 1},
        {"a 10 MB line", std::string(10'000'000, 'x'), 1, 0},
        {"binary junk", junk, 3, 0},
        {"NUL bytes", "a\0b\n"s + "\0\n\0\n\0\n\0\n\0\n\0\n\0\n\0\n2\n"s, 1, 1},
        {"more records than the cap", std::string(10 * (kMaxRecords + 5), '\n'), kMaxRecords, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put(c.content);
        table = BankTable{};
        table.questionbankarray.resize(500);  // a previous load's records must not survive
        script_load_questionbankarray(table, storage);
        EXPECT_EQ(table.totalnumberofquestions, c.total);
        EXPECT_EQ(table.numberofusedquestions, c.used);
        EXPECT_EQ(table.questionbankarray.size(), static_cast<std::size_t>(c.total));
        EXPECT_EQ(file(), c.content);  // a load never rewrites the file
        // What the save writes reads back as the same table.
        BankTable back;
        parse_bank(serialize_bank(table), back);
        EXPECT_EQ(back.questionbankarray, table.questionbankarray);
        EXPECT_EQ(back.numberofusedquestions, table.numberofusedquestions);
    }
}

TEST_F(BankTest, FieldsAreWholeLinesWithShortRecordsPaddedAndCrLfStripped) {
    put("  lead\ntrail  \n\n" + "a\0b"s + "\nx\r\n y\r\r\n7\n8\n9\n2\n1\n2\n3\n");
    script_load_questionbankarray(table, storage);
    ASSERT_EQ(table.totalnumberofquestions, 2);
    const QuestionRecord first = {"  lead", "trail  ", "", "a?b", "x", " y?", "7", "8", "9", "2"};
    const QuestionRecord second = {"1", "2", "3", "", "", "", "", "", "", ""};
    EXPECT_EQ(table.questionbankarray[0], first);
    EXPECT_EQ(table.questionbankarray[1], second);

    // The load adds to the used count instead of zeroing it: its callers zero it first.
    table.numberofusedquestions = 3;
    script_load_questionbankarray(table, storage);
    EXPECT_EQ(table.numberofusedquestions, 4);
}

TEST_F(BankTest, FieldsKeepToPrintableAsciiAndAHugeLineIsCutToTheFieldLimit) {
    struct Case {
        std::string line;
        std::string field;
    };
    const Case cases[] = {
        {"caf\xc3\xa9 \xff\xfe", "caf?? ??"},  // UTF-8 and bytes that are no text at all
        {"tab\there\x7f\x01", "tab?here??"},
        {"Who's there? (1978) - $5, ok: yes!", "Who's there? (1978) - $5, ok: yes!"},
        {std::string(3 * kMaxFieldBytes, '\xe9'), std::string(kMaxFieldBytes, '?')},
    };
    for (const Case& c : cases) {
        put(c.line + "\n");
        script_load_questionbankarray(table, storage);
        EXPECT_EQ(table.questionbankarray.at(0)[0], c.field);
    }
}

TEST_F(BankTest, AFileThatCannotBeReadIsNeverWrittenOverAndTheRunPlaysFromMemory) {
    { std::ofstream(dir / "qbank22.txt") << record("q", "2"); }
    fs::resize_file(dir / "qbank22.txt", Storage::kMaxReadBytes + 1);  // sparse, so quick
    script_load_questionbankarray(table, storage);
    ASSERT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    EXPECT_EQ(table.numberofusedquestions, 0);

    // Marks, saves, seeds and the next opening's load all stay in memory.
    mark_then_reopen(3, storage);
    EXPECT_EQ(table.numberofusedquestions, 1);
    script_rewrite_database(table, storage);
    EXPECT_EQ(table.numberofusedquestions, 0);

    EXPECT_EQ(fs::file_size(dir / "qbank22.txt"), Storage::kMaxReadBytes + 1);
    EXPECT_EQ(file(2), "q\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);
    const std::string said = log.str();
    EXPECT_NE(said.find("cannot read qbank22.txt"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // said once
}

TEST_F(BankTest, SaveWritesEveryFieldAsALineAndLoadsBack) {
    put(record("  who?  ", "1") + record("", "1"));
    script_load_questionbankarray(table, storage);
    table.questionbankarray[1][kUsedField] = "2";
    ASSERT_TRUE(script_savedatabase(table, storage));
    EXPECT_EQ(file(), record("  who?  ", "1") + record("", "2"));

    BankTable back;
    script_load_questionbankarray(back, storage);
    EXPECT_EQ(back.questionbankarray, table.questionbankarray);
    EXPECT_EQ(back.totalnumberofquestions, 2);
    EXPECT_EQ(back.numberofusedquestions, 1);

    // Only records 1..totalnumberofquestions are written.
    table.totalnumberofquestions = 1;
    ASSERT_TRUE(script_savedatabase(table, storage));
    EXPECT_EQ(file(), record("  who?  ", "1"));
    table.totalnumberofquestions = 0;
    ASSERT_TRUE(script_savedatabase(table, storage));
    EXPECT_EQ(file(), "");
}

TEST_F(BankTest, UnwritableStoragePlaysFromTheBuiltinSetAndWritesOnceItCan) {
    // As root no permission stops a write, but a folder below a regular file cannot exist.
    { std::ofstream(dir / "later") << "not a folder"; }
    const Storage nowhere(dir / "later", log);
    const Storage below_file(dir / "later" / "sub", log);
    for (const Storage* s : {&nowhere, &below_file}) {
        table = BankTable{};
        script_load_questionbankarray(table, *s);  // returns: no load/check/seed loop
        ASSERT_EQ(table.totalnumberofquestions, kBuiltinRecords);
        EXPECT_EQ(table.numberofusedquestions, 0);
        EXPECT_EQ(serialize_bank(table), builtin_question_set());
        script_check_database(table, *s);
        EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    }

    // While the file lags behind, the next opening's load keeps the marks made in memory.
    mark_then_reopen(4, nowhere);
    EXPECT_EQ(table.numberofusedquestions, 1);
    // One line for each table whose saves began to fail, not one a save.
    const std::string said = log.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 2) << said;
    EXPECT_NE(said.find("cannot save qbank22.txt"), std::string::npos) << said;

    // Storage comes back: the table in memory is saved whole.
    fs::remove(dir / "later");
    fs::create_directory(dir / "later");
    ASSERT_TRUE(script_savedatabase(table, nowhere));
    BankTable back;
    script_load_questionbankarray(back, nowhere);
    EXPECT_EQ(back.questionbankarray, table.questionbankarray);
    EXPECT_EQ(back.numberofusedquestions, 1);
}

TEST_F(BankTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    const std::string old = record("old", "2") + record("older", "2");
    put(old);
    script_load_questionbankarray(table, storage);
    table.questionbankarray[0][0] = std::string(4000, 'n');
    {
        const FileSizeLimit limit(old.size() + 100);
        if (!limit.active()) {
            GTEST_SKIP() << "file sizes cannot be limited here";
        }
        EXPECT_FALSE(script_savedatabase(table, storage));
        EXPECT_EQ(file(), old);

        // A seed that cannot write still leaves the table on the built-in set, not the old file.
        table.numberofusedquestions = 5;
        script_rewrite_database(table, storage);
        EXPECT_EQ(file(), old);
    }
    EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);
    EXPECT_EQ(table.numberofusedquestions, 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);  // no temporary file left
}

// The set parsed ahead in pieces stands in for parsing it in the step: the same records and
// counts from the seed and the load, and no other text (even of the same size) takes them.
TEST_F(BankTest, TheBuiltinSetParsedAheadGivesTheSameTableAndOnlyForItsOwnText) {
    BankTable plain;
    parse_bank(builtin_question_set(), plain);

    int pieces = 1;
    while (parse_builtin_ahead(table)) {
        ++pieces;
    }
    EXPECT_GT(pieces, 1);  // a few records a call, not the whole set at once
    EXPECT_FALSE(parse_builtin_ahead(table));
    EXPECT_EQ(table.builtin_ahead, plain.questionbankarray);

    table.numberofusedquestions = 3;
    script_check_database(table, storage);
    EXPECT_EQ(file(), builtin_question_set());
    EXPECT_EQ(table.questionbankarray, plain.questionbankarray);
    EXPECT_EQ(table.numberofusedquestions, 0);
    script_load_questionbankarray(table, storage);
    EXPECT_EQ(table.questionbankarray, plain.questionbankarray);
    EXPECT_EQ(table.totalnumberofquestions, kBuiltinRecords);

    // A file with one question marked (the same size as the set) and another file are read as
    // they are.
    BankTable marked = plain;
    marked.questionbankarray[5][kUsedField] = "2";
    for (const std::string& text : {serialize_bank(marked), record("mine", "2")}) {
        ASSERT_NE(text, builtin_question_set());
        put(text);
        table.totalnumberofquestions = table.numberofusedquestions = 0;
        script_load_questionbankarray(table, storage);
        BankTable expected;
        parse_bank(text, expected);
        EXPECT_EQ(table.questionbankarray, expected.questionbankarray);
        EXPECT_EQ(table.numberofusedquestions, 1);
    }
}

TEST_F(BankTest, TheRoundsFileKeepsTheKeysOfTheBankAndAnUnreadableOneIsLeftAlone) {
    parse_bank(builtin_question_set(), table);
    Rotation rotation;
    const std::uint64_t first = rotation_key(table.questionbankarray[0]);
    const std::uint64_t last = rotation_key(table.questionbankarray.back());
    EXPECT_NE(first, last);
    // A used mark is no part of a question's identity.
    QuestionRecord marked = table.questionbankarray[0];
    marked[kUsedField] = "2";
    EXPECT_EQ(rotation_key(marked), first);

    rotation.shown = {last, first, 0x1234};  // 0x1234 is no question of this bank
    const std::string text = serialize_rotation(rotation, table);
    char expected[40];
    std::snprintf(expected, sizeof expected, "%016llx\n%016llx\n",
                  static_cast<unsigned long long>(first), static_cast<unsigned long long>(last));
    EXPECT_EQ(text, expected);
    Rotation back;
    parse_rotation(text + "junk\n\n12345\nffffffffffffffffff\n" + text.substr(0, 10), back);
    EXPECT_EQ(back.shown, (std::unordered_set<std::uint64_t>{first, last}));

    { std::ofstream(dir / "questions_shown.txt") << text; }
    fs::resize_file(dir / "questions_shown.txt", Storage::kMaxIniBytes + 1);
    Rotation unreadable;
    load_rotation(unreadable, storage);
    EXPECT_TRUE(unreadable.unreadable);
    EXPECT_TRUE(unreadable.shown.empty());
    EXPECT_NE(log.str().find("cannot read questions_shown.txt"), std::string::npos) << log.str();
}

}  // namespace
}  // namespace ht
