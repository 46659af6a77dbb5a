// The focus: every screen's shown controls in reading order, moved and taken by keys through
// the controls' own handlers; the hold of the quiz screen; reduced motion draws, never acts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "screens/fades.hpp"
#include "screens/flow_fixture.hpp"
#include "screens/narrator.hpp"

namespace ht::test {
namespace {

// Drives the controls by key names and reads back three things: the order of the controls, the one
// in focus, and what was really drawn. press sends a key and runs one step so that its effect can
// be seen; pose_on_quiz gets past the quiz screen's opening before it sets a question with a known
// answer. Most checks rest on one rule, that while the focus is hidden the first key only shows it
// and the next one acts. Cases that share a game therefore hide the focus or clear the answer
// between them.
struct Focus : Flow {
    void press(const std::string& name) {
        game.key(name);
        steps(1);
    }
    std::vector<std::string> order() {
        std::vector<std::string> out;
        for (const Element* e : rt().focus_order()) {
            out.push_back(e->kind());
        }
        return out;
    }
    std::string focus() {
        const Element* e = rt().focused();
        // No focus reads as an empty string, which is what the first level_2 row expects while its
        // order is empty too.
        return e != nullptr ? e->kind() : "";
    }
    // On the quiz screen, past its opening, with a question whose right answer is `code`.
    void pose_on_quiz(int code) {
        go("GAME");
        steps(40);
        pose(code);
    }
    // Whether any drawn sprite is `name`, and its frames drawn.
    std::vector<int> frames_drawn(const std::string& name) {
        std::vector<int> out;
        // The lookup may find nothing; then no command matches and the list is empty, the same
        // result as for a sprite that exists but is not drawn.
        const auto id = rt().sprites().find(name);
        for (const DrawCmd& c : rt().draw_list().cmds) {
            if (const auto* s = std::get_if<SpriteCmd>(&c);
                s != nullptr && id && s->sprite == *id) {
                out.push_back(s->frame);
            }
        }
        return out;
    }
};

TEST_F(Focus, EachScreenOrdersItsShownControlsAndStartsOnItsFirst) {
    struct Case {
        const char* screen;
        int answer;  // the question posed on GAME, else 0
        int wait;    // steps after arriving
        std::vector<std::string> order;
        const char* first;
    };
    const Case cases[] = {
        {"Main",
         0,
         20,
         {"btn_daily", "btn_start", "btn_stats", "btn_sets", "btn_highscores", "btn_help",
          "btn_website", "btn_exit", "btn_music", "btn_effects"},
         "btn_start"},
        {"help", 0, 20, {"btn_mainmenu"}, "btn_mainmenu"},
        // The shipped sets beside the built-in one; the list starts on the first set.
        {"sets",
         0,
         20,
         {"set_switch", "set_switch", "set_switch", "set_switch", "btn_mainmenu"},
         "set_switch"},
        {"Highscores", 0, 20, {"btn_share", "btn_mainmenu"}, "btn_mainmenu"},
        {"level_2", 0, 10, {}, ""},  // CONTINUE hidden for its first 90 steps
        {"level_2", 0, 95, {"ad_continue_to_game"}, "ad_continue_to_game"},
        {"GAME", 2, 0, {"btn_cheat", "btn_A", "btn_B", "btn_C", "btn_D"}, "btn_A"},
        {"GAME", 6, 0, {"btn_cheat", "btn_true", "btn_false"}, "btn_true"},
        {"winner", 0, 20, {"continue_to_scores"}, "continue_to_scores"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.screen) + " after " + std::to_string(c.wait));
        if (c.answer != 0) {
            pose_on_quiz(c.answer);
        } else {
            go(c.screen);
        }
        steps(c.wait);
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(focus(), c.first);
    }
}

TEST_F(Focus, KeysMoveTheFocusInReadingOrderAndUpDownByPlace) {
    steps(20);
    // key, focus after it; the first key only shows where the focus is.
    const std::pair<const char*, const char*> walk[] = {
        {"Down", "btn_start"},   {"Down", "btn_highscores"}, {"Right", "btn_help"},
        {"Down", "btn_exit"},    {"Left", "btn_website"},    {"Shift+Tab", "btn_help"},
        {"Up", "btn_stats"},     {"Up", "btn_stats"},        {"Left", "btn_start"},
        {"Left", "btn_daily"},   {"Left", "btn_effects"},    {"Tab", "btn_daily"},
        {"Tab", "btn_start"},    {"Down", "btn_highscores"}, {"Down", "btn_website"},
        {"Down", "btn_effects"}, {"Left", "btn_music"},      {"Up", "btn_sets"},
    };
    EXPECT_FALSE(rt().focus_shown());
    for (const auto& [key, expected] : walk) {
        press(key);
        EXPECT_EQ(focus(), expected) << "after " << key;
    }
    EXPECT_TRUE(rt().focus_shown());
    EXPECT_EQ(rt().screen(), "Main");  // moving takes nothing
}

TEST_F(Focus, TakingTheFocusIsTheControlsOwnRelease) {
    struct Case {
        const char* screen;
        int answer;
        std::vector<std::string> keys;  // from a hidden focus
        const char* then;               // the screen 15 steps later, or "" for an answer
        int playeranswer;
    };
    const Case cases[] = {
        {"Main", 0, {"Return", "Return"}, "adscreen", 0},
        {"Main", 0, {"Tab", "Tab", "Tab", "Space"}, "sets", 0},
        {"Main", 0, {"Tab", "Tab", "Tab", "Tab", "Space"}, "Highscores", 0},
        {"Main", 0, {"Tab", "Tab", "Tab", "Tab", "Tab", "Keypad Enter"}, "help", 0},
        {"Main", 0, {"Tab", "Shift+Tab", "Return"}, "daily", 0},
        {"daily", 0, {"Return", "Return"}, "GAME", 0},
        {"help", 0, {"Space", "Space"}, "Main", 0},
        {"Highscores", 0, {"Return", "Return"}, "Main", 0},
        {"GAME", 3, {"Return", "Return"}, "", 1},
        {"GAME", 3, {"Right", "Right", "Right", "Return"}, "", 3},
        {"GAME", 5, {"Space", "Right", "Space"}, "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen + std::string(" ") + c.keys.back());
        rt().hide_focus();
        if (c.answer != 0) {
            pose_on_quiz(c.answer);
        } else {
            go(c.screen);
            steps(20);
        }
        for (const std::string& k : c.keys) {
            press(k);
        }
        if (c.answer != 0) {
            EXPECT_EQ(gs().playeranswer, c.playeranswer);
            EXPECT_EQ(gs().doublescoreprevention, 1);
            gs().numbercorrect = 0;
            gs().current_score = 0;
            gs().stillplaying = 0;
            gs().playeranswer = 0;
        } else {
            steps(15);
            EXPECT_EQ(rt().screen(), c.then);
        }
    }
}

// A screen reader's focus on a button: the game's focus goes there, shown, and the next key
// takes or moves on from it; a control not in the focus order leaves the focus where it was.
TEST_F(Focus, AScreenReadersFocusMovesTheGamesFocus) {
    steps(20);
    focus_control(game, "btn_help", 0);
    EXPECT_EQ(focus(), "btn_help");
    EXPECT_TRUE(rt().focus_shown());
    // Three ways to name a control that cannot take the focus: a kind that does not exist, a
    // second btn_help where there is one, and an answer button that belongs to another screen.
    for (const auto& [kind, index] :
         {std::pair<const char*, int>{"btn_nothing", 0}, {"btn_help", 1}, {"btn_A", 0}}) {
        focus_control(game, kind, index);
        EXPECT_EQ(focus(), "btn_help") << kind << " " << index;
    }
    press("Tab");
    EXPECT_EQ(focus(), "btn_website");
    focus_control(game, "btn_help", 0);
    press("Return");
    steps(15);
    EXPECT_EQ(rt().screen(), "help");

    pose_on_quiz(2);
    // Focus set this way is already shown, so the single Return that follows takes C; after a
    // hidden focus it would have taken two.
    focus_control(game, "btn_C", 0);
    press("Return");
    EXPECT_EQ(gs().playeranswer, 3);
}

// Return can reach CONTINUE in two ways, through the focus and as the control's own key. With the
// focus shown both could fire on one press, and a second fade_to_scores would be the sign of it.
TEST_F(Focus, ContinueTakesOneReleaseByFocusOrByItsOwnKey) {
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "focus shown" : "focus hidden");
        go("winner");
        steps(20);
        if (shown) {
            press("Tab");
        } else {
            rt().hide_focus();
        }
        press("Return");
        EXPECT_EQ(rt().count("fade_to_scores"), 1);
    }
}

TEST_F(Focus, AHiddenControlIsSkippedAndTheFocusFallsBackToTheFirstAnswer) {
    pose_on_quiz(2);
    press("Up");  // shows it on A
    // The eye stands above the answers, so Up from A reaches it by place.
    press("Up");
    EXPECT_EQ(focus(), "btn_cheat");
    press("Return");  // the eye: shown once, then hidden
    EXPECT_FALSE(rt().first("btn_cheat")->visible);
    EXPECT_EQ(focus(), "btn_A");
    EXPECT_EQ(order(), (std::vector<std::string>{"btn_A", "btn_B", "btn_C", "btn_D"}));
    // Falling back to A only moves the focus; the Return that used the eye must not go on to take
    // A as an answer.
    EXPECT_EQ(gs().playeranswer, 0);
}

TEST_F(Focus, AKeyAndATouchTakeOneAnswerAndTheTouchHidesTheFocus) {
    pose_on_quiz(1);
    press("Return");
    // The first Return showed the focus on A and this one takes it. The touch on B then comes
    // after an answer is in, so playeranswer stays 1 and is not replaced by 2.
    press("Return");
    touch("btn_B");
    EXPECT_EQ(gs().playeranswer, 1);
    EXPECT_EQ(gs().numbercorrect, 1);
    EXPECT_FALSE(rt().focus_shown());
}

TEST_F(Focus, TheFrameIsDrawnOnlyOnceAKeyIsUsedAndStaysOutsideTheControl) {
    steps(20);
    const auto rects = [&] {
        std::vector<RectCmd> out;
        for (const DrawCmd& c : rt().draw_list().cmds) {
            if (const auto* r = std::get_if<RectCmd>(&c)) {
                out.push_back(*r);
            }
        }
        return out;
    };
    // The frame is recognised by position in the list: rectangles from this index on are taken as
    // its pieces, which holds as long as they are drawn after the screen's own.
    const std::size_t before = rects().size();
    press("Tab");
    const std::vector<RectCmd> after = rects();
    ASSERT_GT(after.size(), before);
    const Box start = rt().box(*rt().first("btn_start"));
    for (std::size_t i = before; i < after.size(); ++i) {
        const RectCmd& r = after[i];
        const bool inside = r.x >= start.x && r.y >= start.y && r.x + r.w <= start.x + start.w &&
                            r.y + r.h <= start.y + start.h;
        // The comparisons are strict, so a piece may lie right against the control: one whose
        // right edge equals start.x does not overlap.
        const bool overlaps = r.x < start.x + start.w && r.x + r.w > start.x &&
                              r.y < start.y + start.h && r.y + r.h > start.y;
        EXPECT_FALSE(inside || overlaps) << "a frame piece covers START at " << r.x << "," << r.y;
    }
    // The title is not one of the menu's focus controls; touching it changes no screen but still
    // hides the frame, so the count returns to where it began.
    touch("menu_title");
    EXPECT_EQ(rects().size(), before);
}

// On every screen the frame around each control stands out of it all round, on the screen,
// and its bone and red bands stay off every other control, so it always reads as that
// control's.
TEST_F(Focus, EveryControlsFrameIsWholeOnTheScreenAndOffItsNeighbours) {
    for (const char* screen : {"Main", "GAME", "help", "Highscores", "stats", "daily",
                               "daily_result", "adscreen", "winner"}) {
        SCOPED_TRACE(screen);
        go(screen);
        steps(100);  // past the openings; the continue controls shown
        const std::vector<Element*> controls = rt().focus_order();
        ASSERT_FALSE(controls.empty());
        for (const Element* framed : controls) {
            const std::vector<FocusBand> bands = Runtime::focus_frame(rt().box(*framed));
            ASSERT_FALSE(bands.empty());
            for (const FocusBand& band : bands) {
                const Box& o = band.outer;
                EXPECT_GE(o.x, 0);
                EXPECT_GE(o.y, 0);
                EXPECT_LE(o.x + o.w, kSurfaceWidth);
                EXPECT_LE(o.y + o.h, kSurfaceHeight);
                EXPECT_GE(band.width, 2);
            }
            // The strong bands: all but the outermost glow.
            const Box& strong = bands[1].outer;
            const Box own = rt().box(*framed);
            const double reach = own.x - strong.x;
            for (const Element* other : controls) {
                const Box b = rt().box(*other);
                // Boxes closer than the frame's reach leave no room for it (the cheat's box
                // ends 2 px above True's, its eye and label well inside it).
                const double gap = std::max({b.x - (own.x + own.w), own.x - (b.x + b.w),
                                             b.y - (own.y + own.h), own.y - (b.y + b.h)});
                if (other == framed || gap < reach) {
                    continue;
                }
                const bool apart = strong.x + strong.w <= b.x || b.x + b.w <= strong.x ||
                                   strong.y + strong.h <= b.y || b.y + b.h <= strong.y;
                EXPECT_TRUE(apart) << framed->kind() << " over " << other->kind();
            }
        }
    }
}

TEST_F(Focus, PauseHoldsTheQuizScreenOnlyAndDropsOtherKeys) {
    steps(20);
    press("Pause");
    EXPECT_FALSE(rt().held());  // the menu is not held
    pose_on_quiz(1);
    // Both clocks are read before the key. Equal values afterwards show that not even the step
    // inside press moved the game on.
    const auto now = rt().now();
    const int drop_timer = rt().first("blood_drop")->timer_left(0);
    press("Pause");
    EXPECT_TRUE(rt().held());
    EXPECT_TRUE(audio.paused());
    // A would be the right answer to the question posed, so playeranswer staying 0 shows that the
    // key was dropped and not kept for later.
    press("A");
    steps(100);
    EXPECT_EQ(rt().now(), now);  // held from the key on: no step ran since
    EXPECT_EQ(rt().first("blood_drop")->timer_left(0), drop_timer);
    EXPECT_EQ(gs().playeranswer, 0);
    const auto has_paused_text = [&] {
        const auto t = texts();
        return std::find(t.begin(), t.end(), "Paused") != t.end();
    };
    EXPECT_TRUE(has_paused_text());
    press("Return");  // A on a gamepad
    EXPECT_FALSE(rt().held());
    EXPECT_FALSE(audio.paused());
    EXPECT_FALSE(has_paused_text());
    EXPECT_EQ(gs().playeranswer, 0);  // going on took no answer
    press("Pause");
    // A touch in the middle of the 800 by 480 screen ends the hold as well.
    game.tap(400, 240);
    steps(1);
    EXPECT_FALSE(rt().held());
}

// The curtain's wipe, in reduced motion, is its still frame faded in and out over the same
// steps: the level fade down, the level screen's opening up, the quiz's opening strip.
TEST_F(Focus, ReducedMotionFadesTheCurtainInPlaceOfItsWipe) {
    const int curtain = rt().sprites().find("bgfade").value_or(-1);
    const auto drawn = [&] {
        std::vector<std::pair<int, double>> out;  // frame, opacity
        for (const DrawCmd& c : rt().draw_list().cmds) {
            if (const auto* sc = std::get_if<SpriteCmd>(&c);
                sc != nullptr && sc->sprite == curtain) {
                out.emplace_back(sc->frame, sc->alpha);
            }
        }
        return out;
    };
    // The frames of the curtains on the screen that cover anything.
    const auto covering = [&] {
        std::vector<int> out;
        for (const Element* e : rt().elements()) {
            const int f = static_cast<int>(std::floor(e->frame));
            if (e->sprite() == "bgfade" && e->visible && curtain_cover(f) > 0) {
                out.push_back(f);
            }
        }
        return out;
    };
    rt().set_reduced_motion(true);
    go("Main");
    steps(20);
    touch("btn_start");
    std::set<int> frames_seen;
    std::string drawn_screen = rt().screen();
    for (int i = 0; i < 80; ++i) {
        // The step that changed the screen drew the one before.
        if (std::exchange(drawn_screen, rt().screen()) != rt().screen()) {
            steps(1);
            continue;
        }
        std::vector<double> want;
        for (const int f : covering()) {
            frames_seen.insert(f);
            want.push_back(curtain_cover(f));
        }
        std::vector<double> got;
        for (const auto& [frame, alpha] : drawn()) {
            EXPECT_EQ(frame, kCurtainDown);
            got.push_back(alpha);
        }
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, want) << rt().screen() << " step " << i;
        if (rt().screen() == "adscreen" && i > 40) {
            touch("ad_continue_to_game");  // on to the quiz's opening strip
        }
        steps(1);
    }
    EXPECT_GT(frames_seen.size(), 20u);  // down, up, and the strip: every frame met
    EXPECT_DOUBLE_EQ(curtain_cover(7), 0.5);
    EXPECT_DOUBLE_EQ(curtain_cover(kCurtainLifts), 1);
}

TEST_F(Focus, ReducedMotionStillsTheDecorationsInTheDrawingOnly) {
    pose_on_quiz(1);
    rt().set_reduced_motion(true);
    steps(1);
    // The drops are left out of the drawing altogether, while the sprites checked below are still
    // drawn but kept on one frame.
    EXPECT_TRUE(frames_drawn("blood_drop").empty());
    press("A");  // right: the thumb and the reveal play
    const std::vector<int> still{12};
    // Each of twenty steps must draw exactly one copy of the sprite on the same frame; an
    // advancing frame or a second copy would change the list.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(frames_drawn("spr_thumbsup"), still);
        EXPECT_EQ(frames_drawn("spr_A"), std::vector<int>{9});
        EXPECT_EQ(frames_drawn("spr_levelmetertop"), std::vector<int>{0});  // spinning
        steps(1);
    }
    rt().set_reduced_motion(false);
    steps(1);
    // The drops are back one step after the setting is turned off, without entering the screen
    // again.
    EXPECT_FALSE(frames_drawn("blood_drop").empty());
}

}  // namespace
}  // namespace ht::test
