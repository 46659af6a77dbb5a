// Question reports: the text a report holds, the file bounded to its newest reports, and an
// old file that cannot be read never written over.
#include "quiz/question_report.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/temp_folder.hpp"

namespace ht::test {
namespace {

GameState answered(int right, int given) {
    GameState s;
    s.questionline1 = "Who directed";
    s.questionline2 = "Halloween (1978)?";
    s.questionline3 = " ";
    s.answer_A = "A: Wes Craven";
    s.answer_B = "B: John Carpenter";
    s.answer_C = "C: Tobe Hooper";
    s.answer_D = "D: Sean Cunningham";
    s.currentanswer = right;
    s.playeranswer = given;
    return s;
}

TEST(QuestionReport, HoldsTheSetTheQuestionItsAnswersTheRightOneTheAnswerGivenDateAndVersion) {
    const auto q = reported_question(answered(2, 4), "0123456789abcdef", "classics");
    ASSERT_TRUE(q);
    EXPECT_EQ(report_text(*q, Date{2026, 12, 25}, "1.2.3"),
              "Question report, 2026-12-25, Horror Trivia 1.2.3\n"
              "Set: classics\n"
              "Question key: 0123456789abcdef\n"
              "Question: Who directed\n"
              "Question: Halloween (1978)?\n"
              "Answer: A: Wes Craven\n"
              "Answer: B: John Carpenter  <- the game's right answer\n"
              "Answer: C: Tobe Hooper\n"
              "Answer: D: Sean Cunningham\n"
              "Answer given: D: Sean Cunningham\n");

    // True or false: the two answers, whatever the lines A to D hold.
    GameState tf = answered(6, 5);
    tf.answer_A = " ";
    const auto t = reported_question(tf, "", "builtin");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->answers, (std::vector<std::string>{"True", "False"}));
    EXPECT_EQ(t->right, 1u);
    EXPECT_EQ(t->given, 0u);
    EXPECT_EQ(report_text(*t, Date{2027, 1, 2}, "0.1.0").find("Question key"), std::string::npos);

    // No answer, or an answer of the other kind: nothing to report.
    EXPECT_FALSE(reported_question(answered(2, 0), "", "builtin"));
    EXPECT_FALSE(reported_question(answered(2, 5), "", "builtin"));
    EXPECT_FALSE(reported_question(answered(0, 1), "", "builtin"));
}

TEST(QuestionReport, TheFileKeepsTheNewestReportsOneEmptyLineBetweenThem) {
    EXPECT_EQ(with_report("", "R new\n"), "R new\n");
    EXPECT_EQ(with_report("R 1\nline\n", "R new\n"), "R 1\nline\n\nR new\n");
    // Extra empty lines and a last line without its end are tidied, not lost.
    EXPECT_EQ(with_report("\n\nR 1\n\n\n\nR 2", "R new\n"), "R 1\n\nR 2\n\nR new\n");

    std::string old;
    for (std::size_t i = 1; i <= kReportsKept + 5; ++i) {
        old += "R " + std::to_string(i) + "\nline\n\n";
    }
    const std::string out = with_report(old, "R new\n");
    std::size_t reports = 0;
    for (std::size_t at = out.find("R "); at != std::string::npos; at = out.find("R ", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, kReportsKept);
    EXPECT_TRUE(out.starts_with("R 7\n")) << out.substr(0, 20);
    EXPECT_TRUE(out.ends_with("R " + std::to_string(kReportsKept + 5) + "\nline\n\nR new\n"));
}

TEST(QuestionReport, IsAddedToTheFileAndAnOldFileThatCannotBeReadIsLeftAsItIs) {
    TempFolder dir;
    std::ostringstream log;
    Storage storage(dir.path(), log);
    EXPECT_EQ(save_report(storage, "R 1\n"), ReportSaved::saved);
    EXPECT_EQ(save_report(storage, "R 2\n"), ReportSaved::saved);
    EXPECT_EQ(storage.read_text(kReportsFileName), "R 1\n\nR 2\n");

    // Too large to be ours: kept byte for byte, and said.
    const std::string huge(kMaxReportsBytes + 1, 'x');
    std::ofstream(dir.path() / "reports.txt", std::ios::binary | std::ios::trunc) << huge;
    EXPECT_EQ(save_report(storage, "R 3\n"), ReportSaved::unreadable);
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "reports.txt"), huge.size());
    EXPECT_NE(log.str().find("reports.txt"), std::string::npos);
}

}  // namespace
}  // namespace ht::test
