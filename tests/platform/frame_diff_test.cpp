// The frame diff on pairs of draw lists: the regions each change must repaint (whole 16 px tiles
// around the pixels touched), or the whole frame.
#include "platform/sdl/frame_diff.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace ht {
namespace {

// A full-screen backdrop and another, a 32 px picture whose second frame is clear, and a fade
// stored at an eighth of the size it is drawn.
constexpr const char* kManifest = R"({
    "backdrop": {"file": "b.png", "width": 800, "height": 480},
    "other": {"file": "o.png", "width": 800, "height": 480},
    "ghost": {"file": "g.png", "frames": 2, "width": 32, "height": 32},
    "fade": {"file": "f.png", "width": 20, "height": 12, "scale": 8}
})";

// What the painter's caches would say: a text is 10 px a letter by 20, when composed.
struct FakeCaches final : FrameDiff::Caches {
    const SpriteCatalog* sprites = nullptr;
    bool composed = true;
    bool may_show(int sprite, int frame) const override {
        return !(sprite == sprites->find("ghost") && frame == 1);
    }
    std::optional<PixelBox> text_box(const TextCmd& t) override {
        if (!composed) {
            return std::nullopt;
        }
        const double w = 10.0 * static_cast<double>(t.text.size());
        return touched_pixels(t.align == Align::center ? t.x - w / 2 : t.x, t.y, w, 20);
    }
};

struct FrameDiffTest : ::testing::Test {
    FrameDiffTest() { caches.sprites = &catalog; }

    DrawCmd sprite(const char* name, double x, double y, int frame = 0, double alpha = 1) const {
        SpriteCmd s;
        s.sprite = catalog.find(name).value_or(-1);
        s.x = x;
        s.y = y;
        s.frame = frame;
        s.alpha = alpha;
        return s;
    }
    static DrawCmd text(const char* s, double x, double y, double alpha = 1) {
        TextCmd t;
        t.text = s;
        t.font = "font_bobcat";
        t.x = x;
        t.y = y;
        t.alpha = alpha;
        return t;
    }
    static DrawCmd sparks(std::vector<std::pair<double, double>> at) {
        ParticlesCmd p;
        for (const auto& [x, y] : at) {
            p.particles.push_back({x, y, 4, kWhite, 1});
        }
        return p;
    }
    static DrawList list(std::vector<DrawCmd> cmds) { return DrawList{std::move(cmds)}; }

    SpriteCatalog catalog = SpriteCatalog::parse(kManifest);
    FakeCaches caches;
    FrameDiff diff{catalog, caches};
};

MATCHER_P4(Box, x0, y0, x1, y1, "") {
    return arg == PixelBox{x0, y0, x1, y1};
}

TEST_F(FrameDiffTest, EachChangeRepaintsTheTilesItTouchesOrTheWholeFrame) {
    using ::testing::IsEmpty;
    using ::testing::UnorderedElementsAre;
    using Regions = ::testing::Matcher<const std::vector<PixelBox>&>;
    const DrawCmd backdrop = sprite("backdrop", 0, 0);
    const DrawCmd burst = sparks({{143, 120}, {600, 400}});
    std::vector<DrawCmd> many_was, many_now;
    for (int i = 0; i < 65; ++i) {
        many_was.push_back(RectCmd{static_cast<double>(i), 0, 2, 2, solid(kRed), 1});
        many_now.push_back(RectCmd{static_cast<double>(i), 10, 2, 2, solid(kRed), 1});
    }
    struct Case {
        const char* what;
        DrawList was, now;
        std::optional<Regions> regions;  // none: the whole frame is drawn anew
        bool composed = true;
    };
    const std::vector<Case> cases{
        {"the same list", list({backdrop, sprite("ghost", 100, 100), text("ONE", 200, 300)}),
         list({backdrop, sprite("ghost", 100, 100), text("ONE", 200, 300)}), IsEmpty()},
        {"only what draws nothing added: faded, clear, off the surface",
         list({backdrop, text("ONE", 200, 300)}),
         list({backdrop, text("gone", 10, 10, 0), sprite("ghost", 50, 50, 1),
               sprite("ghost", 900, 50), text("ONE", 200, 300), sparks({})}),
         IsEmpty()},
        {"a picture moved: its old box and its new",
         list({backdrop, sprite("ghost", 100, 100), text("ONE", 200, 300)}),
         list({backdrop, sprite("ghost", 300, 100), text("ONE", 200, 300)}),
         UnorderedElementsAre(Box(96, 96, 144, 144), Box(288, 96, 336, 144))},
        {"a picture's opacity changed", list({backdrop, sprite("ghost", 100, 100)}),
         list({backdrop, sprite("ghost", 100, 100, 0, 0.5)}),
         UnorderedElementsAre(Box(96, 96, 144, 144))},
        {"a text changed: the longer of its two boxes", list({backdrop, text("ONE", 200, 300)}),
         list({backdrop, text("THREE", 200, 300)}), UnorderedElementsAre(Box(192, 288, 256, 336))},
        {"a changed text not yet composed", list({backdrop, text("ONE", 200, 300)}),
         list({backdrop, text("TWO", 200, 300)}), std::nullopt, false},
        {"a picture added", list({backdrop, text("ONE", 200, 300)}),
         list({backdrop, sprite("ghost", 100, 100), text("ONE", 200, 300)}),
         UnorderedElementsAre(Box(96, 96, 144, 144))},
        {"a text removed", list({backdrop, sprite("ghost", 100, 100), text("ONE", 200, 300)}),
         list({backdrop, sprite("ghost", 100, 100)}),
         UnorderedElementsAre(Box(192, 288, 240, 336))},
        {"another screen", list({backdrop, sprite("ghost", 100, 100)}),
         list({sprite("other", 0, 0), text("ONE", 200, 300)}), std::nullopt},
        {"more changed commands than are worth comparing", list(many_was), list(many_now),
         std::nullopt},
        {"sparks moved: spark by spark, not the burst's box",
         list({backdrop, sparks({{100, 100}, {600, 400}})}),
         list({backdrop, sparks({{104, 100}, {600, 400}})}),
         UnorderedElementsAre(Box(96, 96, 112, 112), Box(592, 384, 608, 416))},
        {"a spark a change would cut is taken whole, the rest of its burst is not",
         list({backdrop, burst, sprite("ghost", 100, 100)}),
         list({backdrop, burst, sprite("ghost", 300, 100)}),
         UnorderedElementsAre(Box(96, 96, 160, 144), Box(288, 96, 336, 144))},
        {"a scaled picture a change would cut is taken whole",
         list({backdrop, sprite("fade", 0, 0), sprite("ghost", 50, 50)}),
         list({backdrop, sprite("fade", 0, 0), sprite("ghost", 60, 50)}),
         UnorderedElementsAre(Box(0, 0, 176, 112))},
    };
    // One diff for every case, as the painter keeps one: nothing of a case stays for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        caches.composed = c.composed;
        const bool in_part = diff.find(c.was, c.now);
        ASSERT_EQ(in_part, c.regions.has_value());
        if (in_part) {
            EXPECT_THAT(diff.regions(), *c.regions);
            // Nothing to repaint is exactly what the painter takes for the same picture.
            EXPECT_EQ(diff.shows_the_same(c.was, c.now), diff.regions().empty());
        }
    }
}

TEST_F(FrameDiffTest, TheRedrawIsHandedWhatTheNewListShowsWithTheBoxEachMayTouch) {
    // An unchanged text not yet composed has no box: it is drawn in every region.
    caches.composed = false;
    const DrawList was = list({sprite("backdrop", 0, 0), text("ONE", 200, 300)});
    const DrawList now = list({sprite("backdrop", 0, 0), text("gone", 10, 10, 0),
                               sprite("ghost", 100.5, 100), text("ONE", 200, 300)});
    ASSERT_TRUE(diff.find(was, now));
    EXPECT_THAT(diff.shown(), ::testing::ElementsAre(&now.cmds[0], &now.cmds[2], &now.cmds[3]));
    EXPECT_THAT(
        diff.shown_boxes(),
        ::testing::ElementsAre(std::optional<PixelBox>(PixelBox{-1, -1, 801, 481}),
                               std::optional<PixelBox>(PixelBox{99, 99, 134, 133}), std::nullopt));
    EXPECT_THAT(diff.regions(), ::testing::ElementsAre(Box(96, 96, 144, 144)));
}

}  // namespace
}  // namespace ht
