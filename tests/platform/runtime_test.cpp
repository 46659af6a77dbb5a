// The runtime's step order, timers, screens, removal, touch and frame rules.
#include "platform/runtime/runtime.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/runtime/tolerance.hpp"
#include "platform/runtime/window_size.hpp"

namespace ht {
namespace {

class NoContext final : public RuntimeContext {};

using Log = std::vector<std::string>;

// Logs every handler call as "<tag>.<handler>".
class Logger : public Element {
  public:
    static inline Log* log = nullptr;
    void on_create() override {
        set_sprite("box");
        note("create");
    }
    void on_step() override { note("step"); }
    void on_timer(int n) override { note("timer" + std::to_string(n)); }
    void on_draw(DrawContext& d) override {
        note("draw");
        Element::on_draw(d);
    }
    void on_release() override { note("release"); }
    void on_remove() override { note("remove"); }
    std::string tag() const { return kind() + std::to_string(id()); }

  private:
    void note(const std::string& what) { log->push_back(tag() + "." + what); }
};

class RuntimeTest : public ::testing::Test {
  protected:
    RuntimeTest() : rt(catalog(), ctx) {
        Logger::log = &log;
        rt.register_kind<Logger>("logger", 0);
        rt.register_kind<Logger>("back", 10);
        rt.add_screen(Screen{"one", {{"logger", 0, 0}}});
        rt.add_screen(Screen{"two", {{"back", 0, 0}, {"logger", 5, 5}}});
        rt.add_screen(Screen{"empty", {}});
    }
    static const SpriteCatalog& catalog() {
        static const SpriteCatalog c = SpriteCatalog::parse(
            R"({"box": {"file": "box.png", "frames": 4, "width": 10, "height": 10,
                        "origin": [0, 0]}})");
        return c;
    }
    NoContext ctx;
    Runtime rt;
    Log log;
};

TEST_F(RuntimeTest, OneStepRunsTimersThenInputThenStepsThenDraw) {
    rt.enter_screen("one");
    Element& e = *rt.first("logger");
    e.set_timer(1, 1);
    e.set_timer(0, 1);
    rt.queue_release(3, 3);
    log.clear();
    rt.step();
    const Log expected{"logger1.timer0", "logger1.timer1", "logger1.release", "logger1.step",
                       "logger1.draw"};
    EXPECT_EQ(log, expected);
}

TEST_F(RuntimeTest, TimerRunsOutExactlyKStepsLaterAndMayRearmItself) {
    struct Rearm : Element {
        std::vector<std::int64_t> fired;
        void on_timer(int) override {
            fired.push_back(rt().now());
            if (fired.size() < 3) {
                set_timer(0, 3);
            }
        }
    };
    rt.register_kind<Rearm>("rearm", 0);
    rt.enter_screen("empty");
    auto& r = static_cast<Rearm&>(rt.create("rearm", 0, 0));
    r.set_timer(0, 1);  // set between steps: runs out in the next step
    EXPECT_EQ(r.timer_left(0), 1);
    for (int i = 0; i < 12; ++i) {
        rt.step();
    }
    EXPECT_EQ(r.fired, (std::vector<std::int64_t>{1, 4, 7}));
    EXPECT_EQ(r.timer_left(0), -1);
}

TEST_F(RuntimeTest, TimerSetDuringTimerPhaseForALaterElementWaitsForTheNextStep) {
    struct Setter : Element {
        void on_timer(int) override { rt().set_timer("logger", 0, 1); }
    };
    rt.register_kind<Setter>("setter", 0);
    rt.enter_screen("empty");
    rt.create("setter", 0, 0).set_timer(0, 1);
    rt.create("logger", 0, 0);
    log.clear();
    rt.step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "logger2.timer0"), 0);
    rt.step();
    EXPECT_EQ(std::count(log.begin(), log.end(), "logger2.timer0"), 1);
}

TEST_F(RuntimeTest, ScreenChangeTakesEffectAtTheEndOfTheStepWithoutRemovalHandlers) {
    rt.enter_screen("one");
    struct Mover : Element {
        void on_step() override { rt().goto_screen("two"); }
    };
    rt.register_kind<Mover>("mover", 0);
    rt.create("mover", 0, 0);
    log.clear();
    rt.step();
    // The old screen finished its step (its draw included); no removal handler ran.
    EXPECT_EQ(log, (Log{"logger1.step", "logger1.draw", "back3.create", "logger4.create"}));
    EXPECT_EQ(rt.screen(), "two");
    EXPECT_EQ(rt.count("mover"), 0);
}

TEST_F(RuntimeTest, CreatedDuringAStepJoinsTheEndAndRemovedIsSweptAfterThePhase) {
    struct Spawner : Element {
        void on_step() override {
            if (rt().count("logger") == 1) {
                rt().create("logger", 1, 1);
                rt().first("logger")->remove();
            }
        }
    };
    rt.register_kind<Spawner>("spawner", 0);
    rt.enter_screen("one");
    rt.create("spawner", 0, 0);
    log.clear();
    rt.step();
    // The new element runs its creation handler at once but not this step's per-step phase;
    // the removed one ran its removal handler and is gone before the draw.
    EXPECT_EQ(log, (Log{"logger1.step", "logger3.create", "logger1.remove", "logger3.draw"}));
    EXPECT_EQ(rt.count("logger"), 1);
}

TEST_F(RuntimeTest, ReleaseReachesHiddenAndEveryOverlappingElementInCreationOrder) {
    rt.enter_screen("two");
    rt.hide("back");
    rt.create("logger", 100, 100);  // elsewhere: not hit
    log.clear();
    rt.queue_release(6, 6);
    rt.step();
    const Log releases = [&] {
        Log r;
        for (const auto& l : log) {
            if (l.ends_with(".release")) {
                r.push_back(l);
            }
        }
        return r;
    }();
    EXPECT_EQ(releases, (Log{"back1.release", "logger2.release"}));
}

TEST_F(RuntimeTest, DrawsByDepthLargerFirstThenCreationOrderAndSkipsHidden) {
    rt.enter_screen("two");
    rt.create("back", 0, 0);
    rt.first("logger")->visible = false;
    log.clear();
    rt.step();
    Log draws;
    for (const auto& l : log) {
        if (l.ends_with(".draw")) {
            draws.push_back(l);
        }
    }
    EXPECT_EQ(draws, (Log{"back1.draw", "back3.draw"}));
}

TEST_F(RuntimeTest, FramesAdvanceAndWrapPastTheLastFrame) {
    rt.enter_screen("one");
    Element& e = *rt.first("logger");
    e.speed = 0.3;
    for (int i = 0; i < 10; ++i) {
        rt.step();
    }
    EXPECT_TRUE(nearly_equal(e.frame, 3.0));
    for (int i = 0; i < 4; ++i) {
        rt.step();
    }
    EXPECT_TRUE(nearly_equal(e.frame, 0.2));  // 4.2 wrapped over 4 frames
}

TEST_F(RuntimeTest, GravityAccumulatesInItsDirection) {
    rt.enter_screen("one");
    Element& e = *rt.first("logger");
    e.gravity = 0.4;
    e.gravity_direction = 270;
    for (int i = 0; i < 3; ++i) {
        rt.step();
    }
    EXPECT_NEAR(e.y, 0.4 + 0.8 + 1.2, 1e-9);
    EXPECT_NEAR(e.x, 0, 1e-9);
}

TEST_F(RuntimeTest, KindOperationsOnAnAbsentKindDoNothingButUnknownKindsFailLoudly) {
    rt.enter_screen("empty");
    EXPECT_NO_THROW(rt.show("logger"));
    EXPECT_NO_THROW(rt.set_timer("logger", 0, 5));
    EXPECT_NO_THROW(rt.remove("logger"));
    EXPECT_EQ(rt.count("logger"), 0);
    EXPECT_EQ(rt.first("logger"), nullptr);
    EXPECT_THROW(rt.show("nonesuch"), std::logic_error);
    EXPECT_THROW(rt.create("nonesuch", 0, 0), std::logic_error);
}

// A kind or a screen named twice is a mistake in the screen table: refused loudly, and the first
// one stands rather than being silently replaced.
TEST_F(RuntimeTest, AKindOrAScreenNamedTwiceIsRefusedAndTheFirstStands) {
    struct Other : Element {};
    EXPECT_THROW(rt.register_kind<Other>("logger", 5), std::logic_error);
    EXPECT_THROW(rt.add_screen(Screen{"one", {}}), std::logic_error);
    rt.enter_screen("one");
    ASSERT_EQ(rt.count("logger"), 1);
    EXPECT_NE(rt.first_as<Logger>("logger"), nullptr);
}

TEST_F(RuntimeTest, RemoveAtHitsOnlyElementsWhoseBoxHoldsThePoint) {
    rt.enter_screen("two");
    rt.create("logger", 50, 50);
    rt.remove_at(52, 52);
    EXPECT_EQ(rt.count("logger"), 1);
    EXPECT_EQ(rt.count("back"), 1);
}

TEST_F(RuntimeTest, BurstsDrawBeneathTheElementsAndBurnOut) {
    rt.enter_screen("one");
    rt.burst(400, 100, kWhite);
    rt.step();
    ASSERT_GE(rt.draw_list().cmds.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<ParticlesCmd>(rt.draw_list().cmds.front()));
    EXPECT_TRUE(std::holds_alternative<SpriteCmd>(rt.draw_list().cmds.back()));
    for (int i = 0; i < 5 * kStepsPerSecond; ++i) {
        rt.step();
    }
    EXPECT_EQ(rt.particles().size(), 0u);
}

// A control: the pointer changes only how its picture is drawn, never what a release does.
class Control final : public Element {
  public:
    static inline int releases = 0;
    void on_create() override { set_sprite("box"); }
    void on_release() override { ++releases; }
    bool pressable() const override { return true; }
};

TEST_F(RuntimeTest, APointerDownOnAShownControlDarkensItAndTheMouseOverItLightensIt) {
    rt.register_kind<Control>("control", 0);
    rt.add_screen(Screen{"controls", {{"control", 0, 0}, {"logger", 20, 0}, {"control", 40, 0}}});
    rt.enter_screen("controls");
    const auto looks = [this] {
        std::vector<std::pair<double, double>> out;  // (shade, glow) per picture drawn
        for (const auto& cmd : rt.draw_list().cmds) {
            const auto& s = std::get<SpriteCmd>(cmd);
            out.emplace_back(s.shade, s.glow);
        }
        return out;
    };
    using Looks = std::vector<std::pair<double, double>>;
    const std::pair<double, double> rest{1, 0};
    struct Case {
        const char* what;
        std::optional<PointerAt> pointer;
        Looks expected;  // first control, the plain element, the second control
    };
    const Case cases[] = {
        {"no pointer", std::nullopt, {rest, rest, rest}},
        {"held on the first", PointerAt{5, 5, true}, {{0.72, 0}, rest, rest}},
        {"mouse over the second", PointerAt{45, 5, false}, {rest, rest, {1, 0.45}}},
        {"held on a plain element", PointerAt{25, 5, true}, {rest, rest, rest}},
        {"held, then moved off", PointerAt{60, 5, true}, {rest, rest, rest}},
        {"back over the first, held", PointerAt{9.5, 9.5, true}, {{0.72, 0}, rest, rest}},
    };
    for (const Case& c : cases) {
        rt.set_pointer(c.pointer);
        rt.step();
        EXPECT_EQ(looks(), c.expected) << c.what;
    }
    // A hidden control shows no look, and the pointer alone releases nothing.
    rt.set_pointer(PointerAt{5, 5, true});
    rt.hide("control");
    rt.step();
    EXPECT_EQ(rt.draw_list().cmds.size(), 1u);
    EXPECT_EQ(Control::releases, 0);
    rt.show("control");
    rt.queue_release(5, 5);
    rt.set_pointer(PointerAt{5, 5, false});
    rt.step();
    EXPECT_EQ(Control::releases, 1);
    EXPECT_EQ(looks(), (Looks{{1, 0.45}, rest, rest}));
}

TEST(Tolerance, TenTenthsOffOneCountAsZeroAndBackGiveOne) {
    double v = 1;
    for (int i = 0; i < 10; ++i) {
        v -= 0.1;
    }
    EXPECT_NE(v, 0.0);
    EXPECT_TRUE(nearly_equal(v, 0));
    for (int i = 0; i < 10; ++i) {
        v += 0.1;
    }
    EXPECT_TRUE(nearly_equal(v, 1));
    EXPECT_FALSE(nearly_equal(0.99998, 1));
}

TEST(SpriteCatalog, RejectsDamagedManifests) {
    for (const char* bad :
         {"[]", "{", R"({"a": 1})", R"({"a": {"frames": 2}})", R"({"a": {"file": "../x.png"}})",
          R"({"a": {"file": "a.png", "frames": 0}})", R"({"a": {"file": "a.png", "origin": [1]}})",
          R"({"a": {"files": ["a0.png"], "frames": 2}})",
          R"({"a": {"files": ["a0.png", "../a1.png"], "frames": 2}})",
          R"({"a": {"files": "a.png"}})"}) {
        EXPECT_THROW(SpriteCatalog::parse(bad), std::runtime_error) << bad;
    }
    const auto c = SpriteCatalog::parse(
        R"({"fade": {"file": "f.png", "frames": 29, "width": 200, "height": 120, "columns": 10,
                     "scale": 4}})");
    EXPECT_EQ(c.at(*c.find("fade")).drawn_width(), 800);
    EXPECT_EQ(c.at(*c.find("fade")).frame_x(13), 600);
    EXPECT_EQ(c.at(*c.find("fade")).frame_y(13), 120);

    // One file a frame: each frame at the top-left corner of its own file.
    const auto split = SpriteCatalog::parse(
        R"({"bg": {"files": ["bg_0.png", "bg_1.png"], "frames": 2, "width": 8, "height": 4}})");
    const SpriteInfo& bg = split.at(*split.find("bg"));
    EXPECT_EQ(bg.file_of(1), "bg_1.png");
    EXPECT_EQ(bg.frame_x(1), 0);
    EXPECT_EQ(bg.frame_y(1), 0);
}

}  // namespace
}  // namespace ht

namespace ht {
namespace {

TEST(DrawContextTest, StyledTextsListEveryShadowThenEachOutlineShiftThenTheFillsWithTheirStyle) {
    DrawList list;
    SpriteCatalog none;
    DrawContext d(list, none);
    const TextStyle outlined{Outline{kWhite, 2}, {}};
    const TextStyle shadowed{{}, Shadow{solid(kBlack), 1, 3}};
    const std::array<StyledText, 2> texts{{
        {"font_bobcat", "one", 100, 10, Align::center, 0.5, solid(kRed), outlined},
        {"font_bobcat", "two", 200, 50, Align::left, 1, solid(kWhite), shadowed},
    }};
    d.styled_texts(texts);
    struct Want {
        const char* text;
        double x, y;
        Gradient colors;
        bool copy;
    };
    const std::array<Want, 7> want{{
        {"two", 201, 53, solid(kBlack), true},  // the shadow under everything
        {"one", 102, 12, solid(kWhite), true},  // then the outline, shift by shift
        {"one", 98, 8, solid(kWhite), true},
        {"one", 98, 12, solid(kWhite), true},
        {"one", 102, 8, solid(kWhite), true},
        {"one", 100, 10, solid(kRed), false},  // then the fills
        {"two", 200, 50, solid(kWhite), false},
    }};
    ASSERT_EQ(list.cmds.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const auto& t = std::get<TextCmd>(list.cmds[i]);
        EXPECT_EQ(t.text, want[i].text) << i;
        EXPECT_EQ(t.x, want[i].x) << i;
        EXPECT_EQ(t.y, want[i].y) << i;
        EXPECT_EQ(t.colors, want[i].colors) << i;
        EXPECT_EQ(t.style_copy, want[i].copy) << i;
        EXPECT_EQ(t.alpha, i == 0 || i == 6 ? 1 : 0.5) << i;
    }
    const auto& one = std::get<TextCmd>(list.cmds[5]);
    const auto& two = std::get<TextCmd>(list.cmds[6]);
    EXPECT_EQ(one.outline, outlined.outline);
    EXPECT_FALSE(one.shadow);
    EXPECT_EQ(two.shadow, shadowed.shadow);
    EXPECT_FALSE(two.outline);
}

// The first window: the largest 5:3 window within two thirds of the usable area, the game's own
// 800x480 where two thirds is smaller, and never past the usable area.
TEST(FirstWindowSize, FollowsTheDisplay) {
    struct Case {
        int usable_w, usable_h;
        WindowSize want;
    };
    const Case cases[] = {
        {3840, 2112, {2345, 1407}},  // 4K under a panel: two thirds of its height
        {1920, 1048, {1160, 696}},   // a laptop's full HD
        {1280, 1024, {850, 510}},    // 5:4: two thirds of its width
        {1024, 600, {800, 480}},     // two thirds is smaller than the game: the game's own size
        {640, 400, {640, 384}},      // smaller than the game: the whole usable width
        {200, 100, {400, 240}},      // tinier still: the window's own minimum
        {0, 0, {800, 480}},          // no size known
    };
    for (const auto& c : cases) {
        EXPECT_EQ(first_window_size(c.usable_w, c.usable_h), c.want)
            << c.usable_w << "x" << c.usable_h;
    }
}

}  // namespace
}  // namespace ht
