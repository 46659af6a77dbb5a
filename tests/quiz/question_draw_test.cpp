// The question draw: seeding when short, the pick, the layouts and what reaches the bank file.
#include "quiz/question_draw.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "bank/question_bank.hpp"
#include "quiz/quiz_fixture.hpp"

namespace ht::test {
namespace {

struct Draw : QuizRules {
    void load(const std::vector<QuestionRecord>& records) {
        ASSERT_TRUE(storage.write_text("qbank22.txt", bank_text(records)));
        game.bank.numberofusedquestions = 0;
        script_load_questionbankarray(game.bank, storage);
    }
    std::string file() { return storage.read_text("qbank22.txt").value_or(""); }
};

std::vector<QuestionRecord> mc_bank(int n) {
    std::vector<QuestionRecord> out;
    for (int i = 0; i < n; ++i) {
        const std::string k = std::to_string(i);
        out.push_back(mc_record("Q" + k, "right" + k, "b" + k, "c" + k, "d" + k));
    }
    return out;
}

TEST_F(Draw, EachPlaceGivesItsLayoutWithLetterPrefixes) {
    // Place p: which record field (4 to 7) stands in lines A to D.
    const std::array<std::array<const char*, 4>, 5> layout{{
        {},
        {"right0", "b0", "c0", "d0"},
        {"b0", "right0", "c0", "d0"},
        {"c0", "b0", "right0", "d0"},
        {"d0", "b0", "c0", "right0"},
    }};
    std::set<int> places;
    for (int i = 0; i < 60; ++i) {
        load({mc_bank(1)[0], mc_bank(1)[0], mc_bank(1)[0], mc_bank(1)[0], mc_bank(1)[0]});
        script_load_question(game);
        const int p = gs().currentanswer;
        ASSERT_GE(p, 1);
        ASSERT_LE(p, 4);
        places.insert(p);
        const auto& l = layout[static_cast<std::size_t>(p)];
        EXPECT_EQ(gs().answer_A, std::string("A: ") + l[0]);
        EXPECT_EQ(gs().answer_B, std::string("B: ") + l[1]);
        EXPECT_EQ(gs().answer_C, std::string("C: ") + l[2]);
        EXPECT_EQ(gs().answer_D, std::string("D: ") + l[3]);
        EXPECT_EQ(gs().answer_T, " ");
        EXPECT_EQ(gs().answer_type, " ");
        EXPECT_EQ(gs().question_used, "1");
        EXPECT_EQ(gs().anstype_realnumber, 1);
        EXPECT_EQ(gs().doublescoreprevention, 0);
        EXPECT_TRUE(control("btn_A").visible);
        EXPECT_FALSE(control("btn_true").visible);
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4}));
}

TEST_F(Draw, ATrueFalseDrawBlanksTheAnswersShowsThePairAndSavesTheMarks) {
    auto records = mc_bank(6);
    records.push_back(tf_record("Is it true?", 2));
    load(records);
    auto& table = game.bank.questionbankarray;
    table[6][9] = "2";  // keep the true/false record out of the first draws
    // Multiple-choice draws do not touch the file.
    const std::string before = file();
    for (int i = 0; i < 2; ++i) {
        script_load_question(game);
        ASSERT_EQ(gs().anstype_realnumber, 1);
        EXPECT_EQ(file(), before);
    }
    // Leave the true/false record as the only one a pick accepts.
    table[6][9] = "1";
    for (auto& r : table) {
        if (r[9] == "1" && r[8] == "1") {
            r[9] = "7";
        }
    }
    script_load_question(game);
    ASSERT_EQ(gs().anstype_realnumber, 2);
    EXPECT_EQ(gs().currentanswer, 6);
    for (const std::string* f : {&gs().answer_A, &gs().answer_B, &gs().answer_C, &gs().answer_D}) {
        EXPECT_EQ(*f, " ");
    }
    EXPECT_TRUE(control("btn_true").visible);
    EXPECT_TRUE(control("btn_false").visible);
    EXPECT_FALSE(control("btn_A").visible);
    EXPECT_EQ(gs().doublescoreprevention, 0);
    // The save wrote every mark of this visit, the multiple-choice ones too.
    BankTable reread;
    parse_bank(file(), reread);
    EXPECT_EQ(reread.numberofusedquestions, 3);
    EXPECT_EQ(reread.questionbankarray[6][9], "2");
}

TEST_F(Draw, FiveUnusedLeftDrawsWithoutASeedAndFourSeedsFirst) {
    load(mc_bank(5));
    script_load_question(game);
    EXPECT_EQ(game.bank.totalnumberofquestions, 5);
    EXPECT_EQ(game.bank.numberofusedquestions, 1);
    script_load_question(game);  // four left: the built-in set comes back first
    EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    EXPECT_EQ(game.bank.numberofusedquestions, 1);
    // The seed wrote the built-in set; a true/false draw from it may have saved its mark since.
    BankTable reread;
    parse_bank(file(), reread);
    EXPECT_EQ(reread.totalnumberofquestions, 227);
    EXPECT_LE(reread.numberofusedquestions, 1);
}

TEST_F(Draw, AnEmptyTableIsSeededBeforeThePick) {
    script_load_question(game);
    EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    EXPECT_EQ(game.bank.numberofusedquestions, 1);
    EXPECT_NE(gs().questionline1, "0");
}

TEST_F(Draw, DamagedUsedFlagsNeverMakeThePickLoopForever) {
    auto records = mc_bank(8);
    for (auto& r : records) {
        r[9] = "7";  // counted as unused, never pickable
    }
    load(records);
    ASSERT_EQ(game.bank.totalnumberofquestions - game.bank.numberofusedquestions, 8);
    script_load_question(game);
    EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    EXPECT_EQ(gs().question_used, "1");
}

TEST_F(Draw, ATrueFalseRecordWithABadValueHasNoRightControl) {
    auto records = mc_bank(4);
    for (auto& r : records) {
        r[9] = "2";
    }
    records.push_back(tf_record("Odd?", 7));
    for (int i = 0; i < 5; ++i) {
        records.push_back(records[4]);
    }
    load(records);
    script_load_question(game);
    EXPECT_EQ(gs().anstype_realnumber, 2);
    EXPECT_EQ(gs().currentanswer, 1);
    EXPECT_FALSE(control("btn_A").visible);
}

TEST_F(Draw, WithUnwritableStorageTheGameStillDrawsFromTheBuiltInSet) {
    GameFixture broken(folder / "no-such" / "sub");
    std::ofstream(folder / "no-such") << "a file where a folder should be";
    register_answer_controls(broken.rt());
    broken.rt().add_screen(Screen{"GAME", {{"btn_A", 0, 0}, {"btn_true", 0, 0}}});
    broken.rt().enter_screen("GAME");
    for (const char* kind : {"btn_B", "btn_C", "btn_D", "btn_false"}) {
        EXPECT_TRUE(broken.rt().has_kind(kind));
    }
    script_check_database(broken.game.bank, broken.storage);
    script_load_questionbankarray(broken.game.bank, broken.storage);
    for (int i = 0; i < 40; ++i) {
        broken.gs().doublescoreprevention = 1;
        script_load_question(broken.game);
        EXPECT_EQ(broken.gs().doublescoreprevention, 0);
    }
    EXPECT_EQ(broken.game.bank.totalnumberofquestions, 227);
    EXPECT_FALSE(broken.storage.exists("qbank22.txt"));
}

}  // namespace
}  // namespace ht::test
