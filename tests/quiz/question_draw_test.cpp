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

TEST_F(Draw, ATrueFalseDrawBlanksTheAnswersAndShowsThePair) {
    auto records = mc_bank(5);
    for (auto& r : records) {
        r[9] = "2";
    }
    records.push_back(tf_record("Is it true?", 2));
    for (int i = 0; i < 4; ++i) {
        records.push_back(tf_record("Is it true?", 2));
    }
    load(records);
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
}

TEST_F(Draw, EveryDrawOfEitherTypeWritesItsMarkToTheFile) {
    auto records = mc_bank(6);
    records.push_back(tf_record("Is it true?", 1));
    load(records);
    for (int drawn = 1; drawn <= 2; ++drawn) {
        script_load_question(game);
        BankTable reread;
        parse_bank(file(), reread);
        EXPECT_EQ(reread.numberofusedquestions, drawn);
        EXPECT_EQ(reread.questionbankarray, game.bank.questionbankarray);
    }
}

// The rotation across games and runs: every opening of the quiz reads the file afresh, as a
// new run does, and no question comes back until the bank is seeded again.
TEST_F(Draw, EveryQuestionIsAskedOnceBeforeAnyComesBack) {
    auto records = mc_bank(40);
    for (int i = 0; i < 10; ++i) {
        records.push_back(tf_record("TF" + std::to_string(i), 1 + i % 2));
    }
    load(records);
    std::set<std::string> asked;
    const int before_seed = static_cast<int>(records.size()) - 4;
    for (int i = 0; i < before_seed; ++i) {
        game.bank = BankTable{};
        script_check_database(game.bank, storage);
        script_load_questionbankarray(game.bank, storage);
        ASSERT_EQ(game.bank.numberofusedquestions, i);
        script_load_question(game);
        EXPECT_TRUE(asked.insert(gs().questionline1).second) << gs().questionline1 << " again";
    }
    // Four left: the next draw seeds, and the built-in set starts a new round.
    game.bank = BankTable{};
    script_load_questionbankarray(game.bank, storage);
    script_load_question(game);
    EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    EXPECT_EQ(game.bank.numberofusedquestions, 1);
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

TEST_F(Draw, ARecordThatCannotBeLaidOutSoundlyIsNeverDrawn) {
    struct Case {
        const char* name;
        QuestionRecord record;
    };
    QuestionRecord bad_type = mc_record("Six controls?", "r", "b", "c", "d");
    bad_type[8] = "3";
    QuestionRecord no_type = mc_record("No type?", "r", "b", "c", "d");
    no_type[8] = "";
    const Case cases[] = {
        {"true/false value 7", tf_record("Odd?", 7)},
        {"true/false value empty", tf_record("Blank?", 0)},
        {"type 3", bad_type},
        {"type empty", no_type},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        if (c.record[7] == "0") {
            c.record[7] = "";
        }
        // Two sound questions among six damaged ones: the draws take the sound ones, then the
        // guard seeds rather than lay out a damaged one.
        std::vector<QuestionRecord> records(6, c.record);
        records.push_back(mc_record("Sound 1", "r", "b", "c", "d"));
        records.push_back(tf_record("Sound 2", 1));
        load(records);
        for (int i = 0; i < 3; ++i) {
            script_load_question(game);
            EXPECT_NE(gs().questionline1, c.record[0]);
            const int right = gs().currentanswer;
            EXPECT_TRUE(gs().anstype_realnumber == 1 ? right >= 1 && right <= 4
                                                     : right == 5 || right == 6)
                << right;
        }
        EXPECT_EQ(game.bank.totalnumberofquestions, 227);
    }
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
