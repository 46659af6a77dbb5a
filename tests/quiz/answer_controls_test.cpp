// Answer controls and the cheat: one answer per question, only from a shown control.
#include "quiz/answer_controls.hpp"

#include <gtest/gtest.h>

#include "platform/runtime/tolerance.hpp"
#include "quiz/answer_codes.hpp"
#include "quiz/quiz_fixture.hpp"

namespace ht::test {
namespace {

struct Controls : QuizRules {
    void release(const char* kind) {
        rt().queue_release_to(control(kind));
        steps(1);
    }
};

TEST_F(Controls, TheFirstAnswerCountsAndASecondIsIgnored) {
    pose(2);
    release("btn_B");
    EXPECT_EQ(gs().numbercorrect, 1);
    EXPECT_EQ(gs().playeranswer, 2);
    EXPECT_EQ(gs().doublescoreprevention, 1);
    release("btn_B");
    release("btn_C");
    EXPECT_EQ(gs().numbercorrect, 1);
    EXPECT_EQ(gs().playeranswer, 2);
    EXPECT_EQ(gs().stillplaying, 0);
}

TEST_F(Controls, AHiddenControlIgnoresATouchEvenWhereAShownOneTakesIt) {
    pose(5);  // true/false: A to D hidden; btn_A and btn_true overlap at the bottom row
    release("btn_A");
    EXPECT_EQ(gs().doublescoreprevention, 0);
    EXPECT_EQ(gs().stillplaying, 0);
    rt().queue_release(120, 420);  // inside both btn_true and the hidden btn_A
    steps(1);
    EXPECT_EQ(gs().playeranswer, 5);
    EXPECT_EQ(gs().numbercorrect, 1);
}

TEST_F(Controls, TheRevealRunsThirtyStepsToFrameNineThenRests) {
    pose(1);
    release("btn_A");
    Element& a = control("btn_A");
    steps(29);  // 30 advances in all, counting the answer's own step
    EXPECT_TRUE(nearly_equal(a.frame, kRevealLastFrame));
    steps(1);
    EXPECT_EQ(a.speed, 0);
    EXPECT_EQ(a.frame, 0);
}

TEST_F(Controls, TheCheatRevealsWithoutAnsweringAndHidesItself) {
    pose(3);
    release("btn_cheat");
    EXPECT_DOUBLE_EQ(control("btn_C").speed, kRevealSpeed);
    EXPECT_FALSE(control("btn_cheat").visible);
    EXPECT_EQ(gs().doublescoreprevention, 0);
    EXPECT_EQ(gs().playeranswer, 0);
    EXPECT_EQ(gs().current_score, 0);
    // Hidden, it does nothing but stay hidden.
    control("btn_C").speed = 0;
    release("btn_cheat");
    EXPECT_EQ(control("btn_C").speed, 0);
    // The player must still touch the revealed control to score.
    release("btn_C");
    EXPECT_EQ(gs().current_score, 1);
}

TEST_F(Controls, TheCheatStillRevealsAfterTheGameHasEnded) {
    pose(4);
    release("btn_A");
    ASSERT_EQ(gs().stillplaying, 1);
    control("btn_cheat").visible = true;
    control("btn_D").speed = 0;
    release("btn_cheat");
    EXPECT_DOUBLE_EQ(control("btn_D").speed, kRevealSpeed);
    EXPECT_FALSE(control("btn_cheat").visible);
    // The remaining control ignores touches: the guard is still up.
    release("btn_D");
    EXPECT_EQ(gs().current_score, 0);
    EXPECT_EQ(gs().stillplaying, 1);
}

TEST_F(Controls, DesktopKeysAnswerThroughTheSameGuards) {
    pose(5);
    rt().queue_key("A");  // hidden during a true/false question
    steps(1);
    EXPECT_EQ(gs().doublescoreprevention, 0);
    rt().queue_key("T");
    steps(1);
    EXPECT_EQ(gs().numbercorrect, 1);
}

}  // namespace
}  // namespace ht::test
