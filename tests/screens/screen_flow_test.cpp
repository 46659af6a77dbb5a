// The whole game's screens in-process: menu controls, every way between screens with its wait,
// the resets at each control, the help text, the music, leaving the program.
#include <gtest/gtest.h>

#include "screens/flow_fixture.hpp"

namespace ht::test {
namespace {

TEST_F(Flow, EveryMenuControlChangesTheScreenFifteenStepsAfterItsRelease) {
    struct Case {
        const char* from;
        const char* control;
        const char* to;
    };
    const Case cases[] = {
        {"Main", "btn_start", "adscreen"},      {"Main", "btn_highscores", "Highscores"},
        {"Main", "btn_help", "help"},           {"help", "btn_mainmenu", "Main"},
        {"Highscores", "btn_mainmenu", "Main"}, {"winner", "continue_to_scores", "Highscores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.control);
        go(c.from);
        touch(c.control);
        EXPECT_EQ(steps_to_change(30), 15);
        EXPECT_EQ(rt().screen(), c.to);

        // A second release before the change restarts the wait.
        go(c.from);
        touch(c.control);
        steps(9);
        touch(c.control);
        EXPECT_EQ(steps_to_change(30), 15);
        EXPECT_EQ(rt().screen(), c.to);
    }
}

TEST_F(Flow, TheMenuControlsArePicturesInsideTheScreenAndLargeEnoughForAThumb) {
    for (const char* kind :
         {"btn_start", "btn_highscores", "btn_help", "btn_website", "btn_exit"}) {
        const Element* e = rt().first(kind);
        ASSERT_NE(e, nullptr) << kind;
        const Box b = rt().box(*e);
        EXPECT_EQ(e->sprite(), kind);
        EXPECT_GE(b.w, 48);
        EXPECT_GE(b.h, 48);
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, kSurfaceWidth);
        EXPECT_LE(b.y + b.h, kSurfaceHeight);
    }
}

TEST_F(Flow, EachControlResetsOnlyItsOwnFields) {
    const auto dirty = [&] {
        gs().current_score = 77;
        gs().current_level = 5;
        gs().numbercorrect = 44;
    };
    dirty();
    touch("btn_start");
    EXPECT_EQ(gs().current_score, 0);
    EXPECT_EQ(gs().current_level, 1);
    EXPECT_EQ(gs().numbercorrect, 0);

    go("Main");
    dirty();
    touch("btn_highscores");
    EXPECT_EQ(gs().current_score, 0);
    EXPECT_EQ(gs().current_level, 5);
    EXPECT_EQ(gs().numbercorrect, 44);

    for (const char* screen : {"Highscores", "help"}) {
        go(screen);
        dirty();
        touch("btn_mainmenu");
        EXPECT_EQ(gs().current_score, 0);
        EXPECT_EQ(gs().current_level, 5);
        // The board and the help text go at once, before the fade.
        EXPECT_EQ(rt().count("score_board"), 0);
        EXPECT_EQ(rt().count("help_text"), 0);
        EXPECT_EQ(rt().first("menu_fade")->sprite(), "fadeout");
    }
    // The main menu's own opening: level 1, no right answers; the score stays.
    dirty();
    steps_to_change(30);
    EXPECT_EQ(gs().current_score, 77);
    EXPECT_EQ(gs().current_level, 1);
    EXPECT_EQ(gs().numbercorrect, 0);
}

TEST_F(Flow, StartPlaysAtMostOneJingleAtPriorityTenAndTheLevelFadeCoversTheScreen) {
    int silent = 0;
    for (int i = 0; i < 24; ++i) {
        go("Main");
        audio.take();
        touch("btn_start");
        const auto played = audio.take();
        ASSERT_LE(played.size(), 1u);
        if (played.empty()) {
            ++silent;
            continue;
        }
        EXPECT_EQ(played[0].priority, 10);
        EXPECT_TRUE(played[0].name >= "intro1" && played[0].name <= "intro5") << played[0].name;
    }
    EXPECT_GT(silent, 0);
    EXPECT_LT(silent, 24);
    steps(13);
    EXPECT_EQ(rt().first("fade_to_ad")->frame, 14);
}

TEST_F(Flow, EveryScreenEnteredStartsCoveredAndClearsInFifteenSteps) {
    for (const char* screen : {"Main", "help", "Highscores", "adscreen", "level_10", "winner"}) {
        SCOPED_TRACE(screen);
        go(screen);
        const Element* fade = rt().first("room_fade_in");
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->frame, 15);  // covering
        steps(15);
        EXPECT_EQ(fade->frame, 0);
        EXPECT_EQ(fade->speed, 0);
    }
}

TEST_F(Flow, TheHelpTextIsDrawnInThreePassesWithTheDotLinesOfEach) {
    go("help");
    steps(1);
    const std::vector<const TextCmd*> help = text_cmds();
    ASSERT_EQ(help.size(), 21u);
    const struct {
        Rgb color;
        double x, top;
        const char* dots;
    } passes[] = {{kWhite, 400, 53, "..."}, {kBlue, 402, 50, "... "}, {kRed, 404, 47, "... "}};
    for (std::size_t p = 0; p < 3; ++p) {
        for (std::size_t i = 0; i < 7; ++i) {
            const TextCmd& t = *help[p * 7 + i];
            EXPECT_EQ(t.font, "font_bobcat");
            EXPECT_EQ(t.align, Align::center);
            EXPECT_EQ(t.colors, solid(passes[p].color));
            EXPECT_EQ(t.x, passes[p].x);
            EXPECT_EQ(t.y, passes[p].top + 50.0 * static_cast<double>(i));
        }
        EXPECT_EQ(help[p * 7]->text, "How to play - Pick the right answer!");
        EXPECT_EQ(help[p * 7 + 4]->text, "Answer 100 questions in a row to win!");
        EXPECT_EQ(help[p * 7 + 5]->text, passes[p].dots);
        EXPECT_EQ(help[p * 7 + 6]->text, passes[p].dots);
    }
}

TEST_F(Flow, TheMusicStartsOnceAndComingBackToTheMenuAddsNoSecondStream) {
    EXPECT_EQ(loops_of("intro"), 1);
    go("help");
    go("Main");
    go("Highscores");
    go("Main");
    EXPECT_EQ(loops_of("intro"), 0);
}

TEST_F(Flow, ExitEndsTheProgramFifteenStepsAfterTheLastRelease) {
    touch("btn_exit");
    steps(8);
    touch("btn_exit");
    steps(14);
    EXPECT_FALSE(rt().exit_requested());
    steps(1);
    EXPECT_TRUE(rt().exit_requested());
}

TEST_F(Flow, TheWebsiteControlOpensTheWebsiteAndTheGameGoesOn) {
    settings.website_url = "https://example.org/horror";
    touch("btn_website");
    EXPECT_EQ(browser.opened(), std::vector<std::string>{"https://example.org/horror"});
    EXPECT_EQ(steps_to_change(40), -1);
}

TEST_F(Flow, TheQuizLeavesForTheRightScreenAfterTheRightWait) {
    struct Case {
        int numbercorrect, level;  // before the answer
        bool right;
        const char* to;
        int wait;
    };
    const Case cases[] = {
        {0, 1, false, "Highscores", 60}, {9, 1, true, "level_2", 15},
        {49, 5, true, "level_6", 15},    {79, 8, true, "level_9", 15},
        {89, 9, true, "level_10", 15},   {99, 10, true, "winner", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        go("GAME");
        gs().numbercorrect = c.numbercorrect;
        gs().current_level = c.level;
        answer(c.right);
        EXPECT_EQ(steps_to_change(100), c.wait);
        EXPECT_EQ(rt().screen(), c.to);
    }
}

TEST_F(Flow, AWholeGameByTouchFromTheMenuThroughEveryLevelToTheWinAndBack) {
    touch("btn_start");
    ASSERT_GT(steps_to_change(30), 0);
    std::vector<std::string> level_screens{rt().screen()};
    int expected = 0;
    for (int question = 1; question <= 100; ++question) {
        if (rt().screen() != "GAME") {
            // The continue control shows after 90 steps; the player then touches it.
            ASSERT_TRUE(
                step_until(100, [&] { return rt().first("ad_continue_to_game")->visible; }));
            touch("ad_continue_to_game");
            ASSERT_EQ(rt().screen(), "GAME");
        }
        answer(true);
        expected += (question - 1) / 10 + 1;  // each answer is worth its level
        ASSERT_EQ(gs().current_score, expected);
        if (question % 10 == 0 && question < 100) {
            ASSERT_EQ(steps_to_change(30), 15);
            level_screens.push_back(rt().screen());
        }
    }
    EXPECT_EQ(level_screens,
              (std::vector<std::string>{"adscreen", "level_2", "level_3", "level_4", "level_5",
                                        "level_6", "level_7", "level_8", "level_9", "level_10"}));
    EXPECT_EQ(gs().current_score, 550);
    ASSERT_EQ(steps_to_change(100), 60);
    EXPECT_EQ(rt().screen(), "winner");
    touch("continue_to_scores");
    ASSERT_EQ(steps_to_change(30), 15);
    EXPECT_EQ(rt().screen(), "Highscores");
    EXPECT_EQ(game.scores[0], 550);
    steps(1);
    const auto shown = texts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Your Score: 550"), shown.end());
    touch("btn_mainmenu");
    ASSERT_EQ(steps_to_change(30), 15);
    EXPECT_EQ(rt().screen(), "Main");
}

TEST_F(Flow, AGameLostByTouchReachesTheScoresAndTheMenu) {
    touch("btn_start");
    steps_to_change(30);
    ASSERT_TRUE(step_until(100, [&] { return rt().first("ad_continue_to_game")->visible; }));
    touch("ad_continue_to_game");
    answer(true);
    answer(true);
    answer(false);
    EXPECT_EQ(steps_to_change(100), 60);
    EXPECT_EQ(rt().screen(), "Highscores");
    EXPECT_EQ(game.scores[0], 2);
    touch("btn_mainmenu");
    EXPECT_EQ(steps_to_change(30), 15);
    EXPECT_EQ(rt().screen(), "Main");
}

}  // namespace
}  // namespace ht::test
