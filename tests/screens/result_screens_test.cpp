// The score screen with its awards, the level screens and the winner screen with the banner.
#include <gtest/gtest.h>

#include "scores/awards.hpp"
#include "scores/high_scores.hpp"
#include "screens/flow_fixture.hpp"
#include "screens/screen_names.hpp"
#include "screens/shared_elements.hpp"

namespace ht::test {
namespace {

struct ResultScreens : Flow {
    // The award items lit on the screen, in award order.
    std::vector<bool> lit() {
        std::vector<bool> out;
        for (const Award& a : kAwards) {
            const Element* e = rt().first(a.kind);
            out.push_back(e != nullptr && e->frame == 1);
        }
        return out;
    }
    static std::vector<bool> first_lit(int n) {
        std::vector<bool> out(kAwards.size(), false);
        std::fill_n(out.begin(), n, true);
        return out;
    }
    void enter(const std::string& screen) {
        go(screen);
        steps(1);  // the screen's first step: lit and drawn
    }
};

TEST_F(ResultScreens, TheScoreScreenLightsTheAwardsOfTheBestScore) {
    const std::pair<int, int> cases[] = {{0, 0}, {9, 0}, {10, 1}, {441, 8}, {450, 9}, {550, 9}};
    for (const auto& [best, awards] : cases) {
        SCOPED_TRACE(best);
        game.scores = {best, 3, 0, 0, 0, 0, 0, 0, 0, 0};
        gs().current_score = 3;
        enter("Highscores");
        EXPECT_EQ(lit(), first_lit(awards));
        for (const Award& a : kAwards) {
            EXPECT_EQ(rt().first(a.kind)->sprite(), a.sprite);
        }
    }
}

TEST_F(ResultScreens, TheScoreScreenDrawsEveryShadowUnderEveryWhiteText) {
    game.scores = {500, 400, 300, 200, 100, 90, 80, 70, 60, 50};
    gs().current_score = 70;
    enter("Highscores");
    const std::vector<const TextCmd*> texts = text_cmds();
    const std::vector<std::string> expected{
        "Your Score: 70",    "That is a good score.", "High Score 1: 500",
        "High Score 2: 400", "High Score 3: 300",     "High Score 4: 200",
        "High Score 5: 100", "High Score 6: 90",      "High Score 7: 80"};
    ASSERT_EQ(texts.size(), 2 * expected.size());
    const std::size_t n = expected.size();
    for (std::size_t i = 0; i < n; ++i) {
        const TextCmd& shadow = *texts[i];
        const TextCmd& white = *texts[n + i];
        EXPECT_EQ(shadow.text, expected[i]);
        EXPECT_EQ(white.text, expected[i]);
        EXPECT_EQ(shadow.colors, solid(kBlack));
        EXPECT_EQ(white.colors, solid(kWhite));
        EXPECT_EQ(white.font, "font_bobcat");
        EXPECT_EQ(white.align, Align::left);
        EXPECT_EQ(shadow.x, white.x + 2);
        EXPECT_EQ(shadow.y, white.y + 2);
    }
    for (std::size_t i = 3; i < n; ++i) {
        EXPECT_EQ(texts[n + i]->y - texts[n + i - 1]->y, 40);
        EXPECT_EQ(texts[n + i]->x, texts[n + 2]->x);
    }
    // The message stands below the score and indented.
    EXPECT_GT(texts[n + 1]->y, texts[n]->y);
    EXPECT_GT(texts[n + 1]->x, texts[n]->x);
}

TEST_F(ResultScreens, WithoutAScoreTheScreenAsksForOneAndTheTopMessageStandsApart) {
    game.scores = {600, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    gs().current_score = 0;
    enter("Highscores");
    auto shown = texts();
    EXPECT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[8], "Where is your score?");
    EXPECT_EQ(shown[9], "High Score 1: 600");
    const double usual_x = text_cmds()[8]->x, usual_y = text_cmds()[8]->y;

    gs().current_score = 300;
    steps(1);
    const std::vector<const TextCmd*> top = text_cmds();
    ASSERT_EQ(top.size(), 18u);
    const TextCmd& message = *top[10];
    const TextCmd& first_line = *top[11];
    EXPECT_EQ(message.text, "Genius! Do you do anything besides watch movies? ");
    EXPECT_LT(message.x, usual_x);
    EXPECT_GT(message.y, usual_y);
    EXPECT_LT(message.y, first_line.y);
    EXPECT_GT(message.y + 40, first_line.y);  // just above it
}

TEST_F(ResultScreens, AScoreRankedEighthIsKeptButNotShown) {
    game.scores = {90, 80, 70, 60, 50, 40, 30, 0, 0, 0};
    gs().current_score = 20;
    script_update_hs(game.scores, game.score_file, 20, storage);
    enter("Highscores");
    const auto shown = texts();
    EXPECT_EQ(game.scores[7], 20);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Your Score: 20"), shown.end());
    for (const std::string& t : shown) {
        EXPECT_EQ(t.find("High Score 8"), std::string::npos);
    }
}

TEST_F(ResultScreens, BetweenLevelsTheRunningScoreLightsTheAwardsElseTheBestScore) {
    game.scores = {150, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    script_hs_save(game.scores, storage);
    // After three completed levels, in the middle of a game.
    gs().numbercorrect = 30;
    gs().current_score = 60;
    gs().current_level = 4;
    enter("level_4");
    EXPECT_EQ(lit(), first_lit(3));
    // At the start of a game: the best score in the table.
    touch("ad_continue_to_game");
    go("Main");
    touch("btn_start");
    ASSERT_EQ(steps_to_change(30), 15);
    steps(1);
    EXPECT_EQ(rt().screen(), "adscreen");
    EXPECT_EQ(lit(), first_lit(5));
}

TEST_F(ResultScreens, TheCaptionNamesTheLevelInRedAndWhite) {
    for (int level : {1, 4, 9, 10}) {
        gs().current_level = level;
        enter(level_screen_of(level));
        const std::vector<const TextCmd*> texts = text_cmds();
        const TextCmd* caption = nullptr;
        for (const TextCmd* t : texts) {
            if (t->text.rfind("LEVEL ", 0) == 0) {
                caption = t;
            }
        }
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text, "LEVEL " + std::to_string(level));
        EXPECT_EQ(caption->font, "font_wood");
        EXPECT_EQ(caption->align, Align::center);
        EXPECT_EQ(caption->x, 400);
        EXPECT_EQ(caption->y, 350);
        EXPECT_EQ(caption->alpha, 1);
        EXPECT_EQ(caption->colors, (Gradient{kRed, kWhite, kRed, kWhite}));
    }
}

TEST_F(ResultScreens, TheLevelScreenBannerIsCentredAndTheContinueControlWaitsNinetySteps) {
    ads.setup("x");  // calls before the screen are not the screen's
    const std::size_t before = ads.calls().size();
    go("level_3");
    ASSERT_EQ(ads.calls().size(), before + 2);
    EXPECT_EQ(ads.calls()[before]["op"], "add_banner");
    EXPECT_EQ(ads.calls()[before]["id"], settings.ad_unit_id);
    EXPECT_EQ(ads.calls()[before]["kind"], 2);
    EXPECT_EQ(ads.calls()[before]["x"], 0);
    EXPECT_EQ(ads.calls()[before]["y"], 0);
    EXPECT_EQ(ads.calls()[before + 1]["op"], "move_banner");
    EXPECT_EQ(ads.banner().x, 240);
    EXPECT_EQ(ads.banner().y, 215);
    EXPECT_EQ(ads.banner().w, 320);
    EXPECT_EQ(ads.banner().h, 50);
    EXPECT_EQ(game.ad_x, 240);
    EXPECT_EQ(game.ad_y, 215);

    const Element& control = *rt().first("ad_continue_to_game");
    steps(89);
    EXPECT_FALSE(control.visible);
    steps(1);
    EXPECT_TRUE(control.visible);
}

// The tip fits the moment: a new one on each level screen in a row, the awards' tip only while
// awards are left, and on the winner screen neither the awards nor the eye.
TEST_F(ResultScreens, EachLevelScreenShowsAnotherTipAndTheWinnerOneThatFits) {
    const auto design_of = [&] {
        const std::string& image = ads.banner().image;  // banner_320x50[_N].png
        const auto under = image.find('_', std::string("banner_").size());
        return under == std::string::npos ? 0 : std::stoi(image.substr(under + 1));
    };
    std::vector<int> shown;
    for (int level = 1; level <= 10; ++level) {
        game.state.current_level = level;
        go(level_screen_of(level));
        shown.push_back(design_of());
        EXPECT_EQ(shown.back(), static_cast<int>(level_tip(level))) << level;
    }
    EXPECT_EQ(shown, (std::vector<int>{2, 0, 1, 2, 0, 1, 2, 0, 1, 2}));
    game.state.current_level = 10;
    go("winner");
    EXPECT_EQ(design_of(), static_cast<int>(HouseTip::daily_round));
    // A second visit to the same level screen shows its tip again, whatever came between.
    game.state.current_level = 2;
    go("level_2");
    EXPECT_EQ(design_of(), static_cast<int>(HouseTip::eye));
}

TEST_F(ResultScreens, TheBannerCoversNoneOfTheLevelScreensOwnPictures) {
    go("level_5");
    const Box banner{ads.banner().x, ads.banner().y, ads.banner().w, ads.banner().h};
    for (const Element* e : rt().elements()) {
        const Box b = rt().box(*e);
        if (b.w == 0 || e->kind() == "room_fade_in") {
            continue;
        }
        const bool apart = b.x + b.w <= banner.x || banner.x + banner.w <= b.x ||
                           b.y + b.h <= banner.y || banner.y + banner.h <= b.y;
        EXPECT_TRUE(apart) << e->kind();
    }
}

TEST_F(ResultScreens, AReleaseWhileTheContinueControlIsHiddenGoesToTheQuizAtOnce) {
    go("adscreen");
    steps(5);
    ASSERT_FALSE(rt().first("ad_continue_to_game")->visible);
    rt().queue_release_to(*rt().first("ad_continue_to_game"));
    steps(1);
    EXPECT_EQ(rt().screen(), "GAME");
    EXPECT_FALSE(ads.banner().shown);
    EXPECT_EQ(ads.calls().back()["op"], "setup");  // the quiz screen sets the service up
}

TEST_F(ResultScreens, FireworksComeTenStepsInThenEveryTwentyAndTheBannerStaysOffTheScores) {
    go("winner");
    const std::uint64_t start = rt().particles().bursts();
    steps(9);
    EXPECT_EQ(rt().particles().bursts(), start);
    steps(1);
    EXPECT_EQ(rt().particles().bursts(), start + 1);
    steps(80);  // 90 steps after the control's creation
    EXPECT_EQ(rt().particles().bursts(), start + 5);
    steps(1);
    EXPECT_EQ(rt().particles().bursts(), start + 5);
    bool drawn_first = false;
    ASSERT_FALSE(rt().draw_list().cmds.empty());
    // Beneath every element: only the backdrop comes before the sparks.
    for (std::size_t i = 0; i < 2 && i < rt().draw_list().cmds.size(); ++i) {
        drawn_first |= std::holds_alternative<ParticlesCmd>(rt().draw_list().cmds[i]);
    }
    EXPECT_TRUE(drawn_first);
    EXPECT_TRUE(ads.banner().shown);

    touch("continue_to_scores");
    EXPECT_EQ(rt().count("fade_to_scores"), 1);
    EXPECT_EQ(steps_to_change(30), 15);
    EXPECT_EQ(rt().screen(), "Highscores");
    EXPECT_FALSE(ads.banner().shown);
}

TEST_F(ResultScreens, FireworksReplayUnderTheSameSeed) {
    const auto sparks = [](int seed) {
        GameFixture f;
        f.random.seed(static_cast<std::uint64_t>(seed));
        install_screens(f.game);
        f.rt().enter_screen("winner");
        f.steps(40);
        std::vector<double> xs;
        for (const DrawCmd& c : f.rt().draw_list().cmds) {
            if (const auto* p = std::get_if<ParticlesCmd>(&c)) {
                for (const Particle& s : p->particles) {
                    xs.push_back(s.x);
                }
            }
        }
        return xs;
    };
    const auto a = sparks(5);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, sparks(5));
}

}  // namespace
}  // namespace ht::test
