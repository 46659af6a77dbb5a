// The software renderer: four-corner gradients through the centre vertex, composed texts, the
// text cache's bounds, and frames drawn only when they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "platform/runtime/runtime.hpp"
#include "platform/sdl/damage.hpp"
#include "platform/sdl/picture_loader.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/sdl/video.hpp"
#include "platform/services/storage.hpp"

namespace ht {
namespace {

struct Px {
    int r, g, b;
};

Px at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * 800 + static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
}

void expect_near(Px got, Px want, int tol, const char* where) {
    EXPECT_NEAR(got.r, want.r, tol) << where;
    EXPECT_NEAR(got.g, want.g, tol) << where;
    EXPECT_NEAR(got.b, want.b, tol) << where;
}

// A headless video with no pictures: only drawn shapes.
struct Painter : ::testing::Test {
    static Video::Options options() {
        Video::Options o;
        o.assets = HT_SOURCE_DIR "/assets";
        return o;
    }
    SpriteCatalog none;
    Video video{options(), none};
};

TEST_F(Painter, FourCornerGradientHitsEachCornerAndTheMeanAtTheCentre) {
    DrawList list;
    // Blue top-left, white top-right, yellow bottom-right, red bottom-left.
    list.cmds.emplace_back(RectCmd{100, 100, 201, 201, Gradient{kBlue, kWhite, kYellow, kRed}, 1});
    const auto px = video.render_pixels(list);
    expect_near(at(px, 100, 100), {0, 0, 255}, 6, "top-left");
    expect_near(at(px, 300, 100), {255, 255, 255}, 6, "top-right");
    expect_near(at(px, 300, 300), {255, 255, 0}, 6, "bottom-right");
    expect_near(at(px, 100, 300), {255, 0, 0}, 6, "bottom-left");
    // Two triangles would blend along one diagonal only; the centre vertex gives the mean.
    expect_near(at(px, 200, 200), {191, 128, 128}, 4, "centre");
    expect_near(at(px, 50, 50), {0, 0, 0}, 0, "outside");
}

TEST_F(Painter, OpacityScalesTheQuad) {
    DrawList list;
    list.cmds.emplace_back(RectCmd{0, 0, 10, 10, solid(kWhite), 0.5});
    const auto px = video.render_pixels(list);
    expect_near(at(px, 5, 5), {128, 128, 128}, 3, "half white over black");
}

// A dark panel darkens what is under it by its opacity, small or screen-sized alike (the large
// ones are drawn another way).
TEST_F(Painter, ADarkPanelDarkensByItsOpacityAtAnySize) {
    for (const double w : {60.0, 776.0}) {
        DrawList list;
        list.cmds.emplace_back(RectCmd{0, 0, 800, 480, solid(Rgb{200, 120, 40}), 1});
        list.cmds.emplace_back(RectCmd{12, 40, w, 362, solid(kBlack), 0.72});
        const auto px = video.render_pixels(list);
        expect_near(at(px, 30, 200), {56, 34, 11}, 2, w < 100 ? "small" : "large");
        expect_near(at(px, 5, 200), {200, 120, 40}, 0, "beside it");
        expect_near(at(px, 30, 420), {200, 120, 40}, 0, "under it");
    }
}

TextCmd text_cmd(const std::string& text, double x, double y, Gradient colors) {
    TextCmd t;
    t.text = text;
    t.font = "font_bobcat";
    t.x = x;
    t.y = y;
    t.colors = colors;
    return t;
}

int max_difference(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xff) -
                                             static_cast<int>((b[i] >> shift) & 0xff)));
        }
    }
    return worst;
}

TEST_F(Painter, AnOutlinedTextComposedOnceMatchesItsCopiesDrawnOneByOne) {
    // Over a grey panel, so the outline's blending shows; at full and at half opacity.
    for (const double alpha : {1.0, 0.5}) {
        DrawList layered, composed;
        for (DrawList* l : {&layered, &composed}) {
            l->cmds.emplace_back(RectCmd{0, 0, 800, 480, solid(kGrey), 1});
        }
        const std::array<std::array<double, 2>, 4> shifts{{{2, 2}, {-2, -2}, {-2, 2}, {2, -2}}};
        for (const auto& [dx, dy] : shifts) {
            TextCmd copy = text_cmd("Gill-man (1954)?", 300 + dx, 100 + dy, solid(kWhite));
            copy.alpha = alpha;
            layered.cmds.emplace_back(copy);
            copy.style_copy = true;
            composed.cmds.emplace_back(copy);
        }
        TextCmd fill = text_cmd("Gill-man (1954)?", 300, 100, solid(kRed));
        fill.alpha = alpha;
        layered.cmds.emplace_back(fill);
        fill.outline = Outline{kWhite, 2};
        composed.cmds.emplace_back(fill);

        const auto want = video.render_pixels(layered);
        const auto got = video.render_pixels(composed);
        if (alpha == 1.0) {
            // One copy of the composite equals the five layers, but for the blender's rounding.
            EXPECT_LE(max_difference(want, got), 8);
        } else {
            // Faded as one picture: no white shows through the red where the copies overlap.
            EXPECT_GT(max_difference(want, got), 8);
            EXPECT_LE(max_difference(want, got), 128);
        }
    }
}

TEST_F(Painter, AShadowedTextComposedOnceMatchesItsShadowDrawnUnderIt) {
    // Each shadow as the screens use them: one offset each way, a gradient, with an outline.
    struct Case {
        Shadow shadow;
        std::optional<Outline> outline;
    };
    const std::array<Case, 3> cases{{
        {Shadow{solid(kBlack), 2, 2}, std::nullopt},
        {Shadow{Gradient{kBlack, kGrey, kBlue, kYellow}, 1, 3}, std::nullopt},
        {Shadow{solid(kBlue), 3, 3}, Outline{kWhite, 2}},
    }};
    for (const Case& c : cases) {
        for (const Align align : {Align::left, Align::center}) {
            DrawList layered, composed;
            for (DrawList* l : {&layered, &composed}) {
                l->cmds.emplace_back(RectCmd{0, 0, 800, 480, solid(kGrey), 1});
            }
            TextCmd shadow =
                text_cmd("Nosferatu (1922)", 300 + c.shadow.dx, 100 + c.shadow.dy, c.shadow.colors);
            shadow.align = align;
            layered.cmds.emplace_back(shadow);
            TextCmd fill = text_cmd("Nosferatu (1922)", 300, 100, solid(kRed));
            fill.align = align;
            fill.outline = c.outline;
            layered.cmds.emplace_back(fill);
            fill.shadow = c.shadow;
            composed.cmds.emplace_back(fill);
            // The same pixels but for the blender's rounding where the shadow meets the fill.
            EXPECT_LE(max_difference(video.render_pixels(layered), video.render_pixels(composed)),
                      4)
                << c.shadow.dx << "," << c.shadow.dy;
        }
    }
}

TEST_F(Painter, AGradientTextTakesTheColoursOfTheGradientRectangleBehindIt) {
    const Gradient g{kBlue, kWhite, kYellow, kRed};
    DrawList white, text;
    white.cmds.emplace_back(text_cmd("WWWWWW", 100, 100, solid(kWhite)));
    text.cmds.emplace_back(text_cmd("WWWWWW", 100, 100, g));
    const auto mask = video.render_pixels(white);
    const auto glyphs = video.render_pixels(text);
    // The text's box: where the white text drew anything.
    int x0 = 800, y0 = 480, x1 = 0, y1 = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 800; ++x) {
            if ((mask[static_cast<std::size_t>(y * 800 + x)] & 0xffffff) != 0) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
        }
    }
    ASSERT_LT(x0, x1);
    // The same gradient as a rectangle over the texture's box (one line high from y = 100).
    DrawList rect;
    const double line_h = y1 - 100 + 8;
    const double w = x1 - x0 + 1;
    rect.cmds.emplace_back(RectCmd{static_cast<double>(x0) - 1, 100, w + 2, line_h, g, 1});
    const auto field = video.render_pixels(rect);
    int compared = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = static_cast<std::size_t>(y * 800 + x);
            if ((mask[i] & 0xffffff) == 0xffffff) {  // fully inside a glyph
                expect_near(at(glyphs, x, y), at(field, x, y), 40, "glyph");
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 200);
    // Blue at the top-left, red at the bottom-left, as the corners say.
    EXPECT_GT(at(glyphs, x0 + 3, y0 + 3).b, at(glyphs, x0 + 3, y0 + 3).r);
}

TEST_F(Painter, NothingAtOpacityZeroAndAnUnchangedListStillShowsItsFrame) {
    DrawList list;
    list.cmds.emplace_back(RectCmd{10, 10, 100, 100, solid(kWhite), 1});
    TextCmd faded = text_cmd("gone", 300, 300, solid(kWhite));
    faded.alpha = 0;
    list.cmds.emplace_back(faded);
    const auto first = video.render_pixels(list);
    expect_near(at(first, 50, 50), {255, 255, 255}, 0, "drawn");
    for (int y = 290; y < 340; ++y) {
        for (int x = 290; x < 400; ++x) {
            ASSERT_EQ(first[static_cast<std::size_t>(y * 800 + x)] & 0xffffff, 0u) << x << "," << y;
        }
    }
    EXPECT_EQ(video.text_rasterisations(), 0u);  // never even rasterised

    // The same list again is not drawn again, yet the target still shows it; a change shows.
    EXPECT_EQ(video.render_pixels(list), first);
    DrawList other = list;
    std::get<RectCmd>(other.cmds[0]).x = 200;
    const auto moved = video.render_pixels(other);
    expect_near(at(moved, 50, 50), {0, 0, 0}, 0, "moved away");
    expect_near(at(moved, 250, 50), {255, 255, 255}, 0, "moved here");
    EXPECT_EQ(video.render_pixels(list), first);
}

// A frame redrawn only where it changed must be, pixel for pixel, the frame drawn whole: sparks
// moving over a backdrop, a scaled fade, translucent panels and texts, a control moving, things
// coming and going. Each frame is checked against a fresh video that draws it from nothing.
TEST(PainterDamage, FramesRedrawnWhereTheyChangedMatchFramesDrawnWhole) {
    const SpriteCatalog sprites = SpriteCatalog::parse(
        read_whole_file(HT_SOURCE_DIR "/assets/sprites/manifest.json", Storage::kMaxReadBytes)
            .value_or(""));
    const auto sprite = [&](const char* name, double x, double y, int frame = 0) {
        SpriteCmd s;
        s.sprite = sprites.find(name).value_or(-1);
        s.x = x;
        s.y = y;
        s.frame = frame;
        return s;
    };
    const auto frame_at = [&](int t) {
        DrawList list;
        list.cmds.emplace_back(sprite("menubg", 0, 0));
        ParticlesCmd sparks;
        for (int i = 0; i < 60; ++i) {
            const double a = i * 0.7 + t * 0.05;
            sparks.particles.push_back({200 + std::cos(a) * (20 + 3 * t) + i % 7,
                                        120 + std::sin(a) * (15 + 2 * t) + t * 1.5,
                                        3.5 + (i % 5) * 5.3, i % 3 == 0 ? kRed : kWhite,
                                        0.2 + (i % 4) * 0.2});
        }
        if (t % 9 != 4) {  // now and then no sparks at all
            list.cmds.emplace_back(std::move(sparks));
        }
        for (int k = 0; k < 3; ++k) {
            list.cmds.emplace_back(RectCmd{8.0 + 3 * k, 282.0 + 3 * k, 784.0 - 6 * k, 96.0 - 6 * k,
                                           solid(kBlack), 0.15});
        }
        list.cmds.emplace_back(
            RectCmd{500, 20, 120, 90, Gradient{kBlue, kWhite, kYellow, kRed}, 0.6});
        list.cmds.emplace_back(sprite("btn_start", 270 + t * 7.5, 156.5));
        if (t >= 3 && t < 6) {  // a scaled picture over part of the screen for a while
            list.cmds.emplace_back(sprite("bgfade", 0, 0, 20 + t));
        }
        TextCmd title = text_cmd(t < 5 ? "YOU WIN!" : "YOU WON", 400, 20, solid(kWhite));
        title.align = Align::center;
        list.cmds.emplace_back(title);
        list.cmds.emplace_back(text_cmd("100 right answers", 150 + t % 2, 100, solid(kRed)));
        return list;
    };
    Video running{Painter::options(), sprites};
    for (int t = 0; t < 10; ++t) {
        const DrawList list = frame_at(t);
        Video fresh{Painter::options(), sprites};
        const auto whole = fresh.render_pixels(list);
        const auto redrawn = running.render_pixels(list);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            wrong += whole[i] != redrawn[i] ? 1u : 0u;
        }
        EXPECT_EQ(wrong, 0u) << "frame " << t;
    }
}

TEST(RowBands, ClearMixedAndOpaqueRowsFromTopToBottom) {
    // Rows by their alpha: c clear, m mixed, o opaque.
    const struct {
        const char* rows;
        RowBands want;
    } cases[] = {
        {"ccmmooooommcc", {2, 4, 9, 11}},  // a band in the middle
        {"oooommmccc", {0, 0, 4, 7}},      // a curtain coming down
        {"cccmmoooo", {3, 5, 9, 9}},       // going up
        {"cmmmc", {1, 4, 4, 4}},           // no opaque row
        {"ccc", {3, 3, 3, 3}},             // nothing visible
        {"oomoooo", {0, 3, 7, 7}},         // the longest opaque run
    };
    for (const auto& c : cases) {
        const int h = static_cast<int>(std::strlen(c.rows));
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < 4; ++x) {
                const char k = c.rows[y];
                const std::uint32_t a = k == 'o' ? 255u : k == 'c' ? 0u : (x == 2 ? 255u : 0u);
                row[x] = (a << 24) | 0x00803010u;
            }
        }
        const RowBands b = row_bands(s);
        SDL_FreeSurface(s);
        EXPECT_EQ(b.visible_from, c.want.visible_from) << c.rows;
        EXPECT_EQ(b.opaque_from, c.want.opaque_from) << c.rows;
        EXPECT_EQ(b.opaque_to, c.want.opaque_to) << c.rows;
        EXPECT_EQ(b.visible_to, c.want.visible_to) << c.rows;
    }
}

// A wipe drawn over the screen: where its rows are clear the screen shows as it is, where they
// are opaque only the wipe does (nothing under it is drawn, and nothing of it is lost).
TEST(PainterWipe, ClearRowsShowTheScreenAndOpaqueRowsOnlyTheWipe) {
    const SpriteCatalog sprites = SpriteCatalog::parse(
        read_whole_file(HT_SOURCE_DIR "/assets/sprites/manifest.json", Storage::kMaxReadBytes)
            .value_or(""));
    const int curtain = sprites.find("bgfade").value_or(-1);
    const int backdrop = sprites.find("menubg").value_or(-1);
    ASSERT_GE(curtain, 0);
    const auto list_of = [&](std::initializer_list<std::pair<int, int>> pictures) {
        DrawList list;
        for (const auto& [id, frame] : pictures) {
            SpriteCmd s;
            s.sprite = id;
            s.frame = frame;
            list.cmds.emplace_back(s);
        }
        return list;
    };
    for (const int frame : {4, 10, 20, 26}) {
        SCOPED_TRACE(frame);
        SDL_Surface* file = load_picture(std::string(HT_SOURCE_DIR "/assets/sprites/") +
                                         sprites.at(curtain).file_of(frame));
        ASSERT_NE(file, nullptr);
        const SpriteInfo& info = sprites.at(curtain);
        std::vector<FramePart> parts = cut_frames(
            file, {SDL_Rect{info.frame_x(frame), info.frame_y(frame), info.width, info.height}});
        ASSERT_NE(parts[0].surface, nullptr);
        const RowBands b = row_bands(parts[0].surface);
        SDL_FreeSurface(parts[0].surface);
        Video both{Painter::options(), sprites}, screen{Painter::options(), sprites},
            wipe{Painter::options(), sprites};
        const auto drawn = both.render_pixels(list_of({{backdrop, 0}, {curtain, frame}}));
        const auto under = screen.render_pixels(list_of({{backdrop, 0}}));
        const auto alone = wipe.render_pixels(list_of({{curtain, frame}}));
        const int scale = info.scale;
        int clear_rows = 0, opaque_rows = 0;
        for (int y = 0; y < kSurfaceHeight; ++y) {
            const int row = y / scale;
            const bool clear = row < b.visible_from || row >= b.visible_to;
            const bool opaque = row >= b.opaque_from && row < b.opaque_to;
            if (!clear && !opaque) {
                continue;
            }
            (clear ? clear_rows : opaque_rows) += 1;
            const auto& want = clear ? under : alone;
            const auto first = static_cast<std::ptrdiff_t>(y) * kSurfaceWidth;
            EXPECT_TRUE(std::equal(drawn.begin() + first, drawn.begin() + first + kSurfaceWidth,
                                   want.begin() + first))
                << "row " << y << (clear ? " (clear)" : " (opaque)");
        }
        EXPECT_GT(clear_rows + opaque_rows, kSurfaceHeight / 2);
    }
}

// Every box handed to the damage lies wholly inside one of its regions, and no two regions
// overlap: a scaled picture is never cut, and no pixel is drawn twice in a frame.
TEST(PainterDamage, EachBoxLiesInOneRegionAndRegionsNeverOverlap) {
    Damage damage(800, 480);
    std::mt19937 engine(7);
    for (int round = 0; round < 20; ++round) {
        damage.clear();
        std::vector<PixelBox> boxes;
        const int n = 1 + round * 7;
        for (int i = 0; i < n; ++i) {
            const int x = static_cast<int>(engine() % 840) - 20;
            const int y = static_cast<int>(engine() % 520) - 20;
            const int w = 1 + static_cast<int>(engine() % (round % 4 == 0 ? 200 : 30));
            const int h = 1 + static_cast<int>(engine() % 30);
            boxes.push_back({x, y, x + w, y + h});
            damage.add(boxes.back());
        }
        const auto& regions = damage.regions();
        for (const PixelBox& b : boxes) {
            const bool on_screen = b.x1 > 0 && b.y1 > 0 && b.x0 < 800 && b.y0 < 480;
            EXPECT_EQ(damage.inside_one(b), on_screen) << b.x0 << "," << b.y0;
        }
        for (std::size_t i = 0; i < regions.size(); ++i) {
            for (std::size_t j = i + 1; j < regions.size(); ++j) {
                EXPECT_FALSE(regions[i].overlaps(regions[j]));
            }
        }
    }
    damage.clear();
    EXPECT_TRUE(damage.empty());
    EXPECT_TRUE(damage.regions().empty());
}

TEST(PainterLooks, AHeldControlIsDrawnDarkerAndOneUnderTheMouseLighter) {
    const SpriteCatalog sprites = SpriteCatalog::parse(
        read_whole_file(HT_SOURCE_DIR "/assets/sprites/manifest.json", Storage::kMaxReadBytes)
            .value_or(""));
    Video video{Painter::options(), sprites};
    const auto brightness = [&](double shade, double glow) {
        DrawList list;
        SpriteCmd s;
        s.sprite = sprites.find("btn_start").value_or(-1);
        s.x = 270;
        s.y = 156;
        s.shade = shade;
        s.glow = glow;
        list.cmds.emplace_back(s);
        const auto px = video.render_pixels(list);
        long sum = 0;
        for (int y = 156; y < 220; ++y) {
            for (int x = 270; x < 530; ++x) {
                const Px p = at(px, x, y);
                sum += p.r + p.g + p.b;
            }
        }
        return sum;
    };
    const long rest = brightness(1, 0);
    ASSERT_GT(rest, 0);
    EXPECT_LT(brightness(0.72, 0), rest * 8 / 10);
    EXPECT_GT(brightness(1, 0.2), rest * 11 / 10);
    EXPECT_EQ(brightness(1, 0), rest);  // the shared texture is not left tinted
}

TEST(PictureLoader, DecodesOnItsOwnThreadAndHandsEachPictureOverOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build has no threads; it decodes in the frame";
#endif
    PictureLoader loader;
    const std::string good = HT_SOURCE_DIR "/assets/sprites/spr_cheat.png";
    const std::string bad = HT_SOURCE_DIR "/assets/sprites/no_such_picture.png";
    loader.request(good);
    loader.request(good);  // once is enough
    loader.request(bad);
    PictureLoader::Result g, b;
    for (int i = 0; i < 2000 && !(g.ready && b.ready); ++i) {
        if (!g.ready) {
            g = loader.take(good);
        }
        if (!b.ready) {
            b = loader.take(bad);
        }
        SDL_Delay(1);
    }
    ASSERT_TRUE(g.ready);
    ASSERT_NE(g.surface, nullptr);
    EXPECT_EQ(g.surface->w, 96);
    SDL_FreeSurface(g.surface);
    ASSERT_TRUE(b.ready);
    EXPECT_EQ(b.surface, nullptr);
    EXPECT_FALSE(b.error.empty());
    EXPECT_FALSE(loader.take(good).ready);  // handed over already
}

// The text cache alone, on a software renderer over a small surface.
struct TextCacheTest : ::testing::Test {
    TextCacheTest() {
        SDL_Init(0);
        TTF_Init();
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        const std::filesystem::path fonts = HT_SOURCE_DIR "/assets/fonts";
        cache = std::make_unique<TextCache>(
            renderer, fonts,
            parse_font_manifest(
                read_whole_file(fonts / "fonts.json", Storage::kMaxReadBytes).value_or("")),
            [](const std::string&) {}, kLimit);
    }
    ~TextCacheTest() override {
        cache.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        TTF_Quit();
        SDL_Quit();
    }
    TextCacheTest(const TextCacheTest&) = delete;
    TextCacheTest& operator=(const TextCacheTest&) = delete;

    static constexpr std::size_t kLimit = std::size_t{1} << 20;  // bytes: a few dozen lines
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TextCache> cache;
};

TEST_F(TextCacheTest, AQuestionsTexturesGoOnceItIsNoLongerDrawn) {
    const TextCmd old_question = text_cmd("Who directed Halloween (1978)?", 0, 0, solid(kRed));
    const TextCmd score = text_cmd("SCORE", 0, 0, Gradient{kBlue, kWhite, kYellow, kRed});
    ASSERT_NE(cache->get(old_question), nullptr);
    ASSERT_NE(cache->get(score), nullptr);
    for (std::uint64_t f = 0; f <= TextCache::kForgetAfter; ++f) {
        cache->end_frame();
        cache->get(score);  // still drawn every frame
    }
    cache->end_frame();
    EXPECT_EQ(cache->size(), 1u);
    EXPECT_EQ(cache->rasterisations(), 2u);
    cache->get(score);
    EXPECT_EQ(cache->rasterisations(), 2u);  // kept, not rasterised again
}

TEST_F(TextCacheTest, MemoryStaysWithinItsBoundWhateverIsDrawn) {
    std::size_t most = 0;
    for (int i = 0; i < 40; ++i) {
        TextCmd t = text_cmd("Question number " + std::to_string(i) +
                                 " about a film nobody remembers from the seventies",
                             0, 0, solid(kRed));
        t.outline = Outline{kWhite, 2};
        ASSERT_NE(cache->get(t), nullptr);
        most = std::max(most, cache->bytes());
    }
    EXPECT_LE(most, kLimit);
    EXPECT_GT(cache->size(), 3u);
    EXPECT_LT(cache->size(), 40u);
}

}  // namespace
}  // namespace ht

TEST(Renderer, AnOpenGlThatRasterisesOnTheCpuIsRecognised) {
    const struct {
        const char* gl_renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa X11 (swrast)", true},
        {"Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ht::is_software_rasteriser(c.gl_renderer), c.software) << c.gl_renderer;
    }
}
