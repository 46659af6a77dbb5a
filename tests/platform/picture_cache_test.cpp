// A window's paced frames: a picture that decodes late holds the last frame up for a few frames,
// is then left out, and is drawn once it is there; new texts are composed a few a frame.
#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "platform/sdl/backend_probe.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/sdl/sliced_decode.hpp"
#include "platform/services/temp_folder.hpp"

namespace ht {
namespace {

constexpr Rgb kPanel{0, 0, 200};  // what shows where the picture is left out

// A dummy-video window with a software renderer, over a folder of assets made here.
class PacedWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<DummyWindow>(width_, height_);
        renderer_ = window_->renderer();
        std::filesystem::create_directories(assets_.path() / "sprites");
        std::filesystem::create_directory_symlink(HT_SOURCE_DIR "/assets/fonts",
                                                  assets_.path() / "fonts");
    }

    void add_sprite(const std::string& file) {
        SpriteInfo info;
        info.name = file;
        info.file = file;
        info.width = 100;
        info.height = 100;
        sprites_.add(info);
    }

    static DrawList with_picture(bool picture) {
        DrawList list;
        list.cmds.emplace_back(RectCmd{0, 0, 800, 480, solid(kPanel), 1});
        if (picture) {
            list.cmds.emplace_back(SpriteCmd{0, 0, 50, 50, 1});
        }
        return list;
    }

    Rgb pixel(int x, int y) { return window_->pixel(x, y); }

    int width_ = 800, height_ = 480;  // px of the window
    TempFolder assets_;
    SpriteCatalog sprites_;
    std::unique_ptr<DummyWindow> window_;
    SDL_Renderer* renderer_ = nullptr;
};

TEST_F(PacedWindow, APictureThatDecodesLateIsHeldThenLeftOutThenDrawn) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build has no picture thread";
#else
    // The one worker first opens a pipe, which waits for a writer: the picture queued behind
    // it cannot decode before the test lets it.
    const auto gate = assets_.path() / "sprites" / "gate.png";
    ASSERT_EQ(mkfifo(gate.c_str(), 0600), 0);
    add_sprite("gate.png");
    write_solid_png(assets_.path() / "sprites" / "late.png", 100, 100, kRed);
    add_sprite("late.png");
    DrawList list = with_picture(false);
    list.cmds.emplace_back(SpriteCmd{0, 0, 500, 50, 1});
    list.cmds.emplace_back(SpriteCmd{1, 0, 50, 50, 1});
    Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::paced,
                    PictureCache::Decoding::worker);

    ASSERT_TRUE(painter.draw(with_picture(false)));
    for (int held = 0; held < Painter::kHoldFrames; ++held) {
        EXPECT_FALSE(painter.draw(list)) << "held frame " << held;
    }
    // Held long enough: drawn without it, and not held again while it decodes.
    ASSERT_TRUE(painter.draw(list));
    EXPECT_EQ(pixel(100, 100), kPanel);
    ASSERT_TRUE(painter.draw(list));

    const int fd = open(gate.c_str(), O_WRONLY);  // the gate's decode fails: it is empty
    ASSERT_GE(fd, 0);
    close(fd);
    // Left out, the frame is drawn again each frame until the picture is there.
    bool shown = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
        ASSERT_TRUE(painter.draw(list)) << "after " << i;
        shown = pixel(100, 100) == kRed;
        pause_ms(2);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(pixel(10, 10), kPanel);
    // The gate's failure was ready before the picture, but may have been looked for just
    // before it landed: the next frame takes it in.
    (void)painter.draw(list);
    // Then a still frame costs nothing again.
    EXPECT_FALSE(painter.draw(list));
#endif
}

TEST_F(PacedWindow, WithoutThreadsANewPictureHoldsOneFrameAndTheFirstFrameIsWhole) {
    write_solid_png(assets_.path() / "sprites" / "pic.png", 100, 100, kRed);
    add_sprite("pic.png");
    {
        // The first frame waits for what it shows.
        Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::paced,
                        PictureCache::Decoding::one_per_frame);
        ASSERT_TRUE(painter.draw(with_picture(true)));
        EXPECT_EQ(pixel(100, 100), kRed);
    }
    Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::paced,
                    PictureCache::Decoding::one_per_frame);
    ASSERT_TRUE(painter.draw(with_picture(false)));
    // Decoded at the end of the held frame, drawn in the next.
    EXPECT_FALSE(painter.draw(with_picture(true)));
    ASSERT_TRUE(painter.draw(with_picture(true)));
    EXPECT_EQ(pixel(100, 100), kRed);
}

TEST_F(PacedWindow, NewTextsAreComposedAFewAFrameAndTextsAboutToShowAhead) {
    Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::paced,
                    PictureCache::Decoding::one_per_frame);
    const auto texts = [](int n, double alpha) {
        DrawList list = with_picture(false);
        for (int i = 0; i < n; ++i) {
            TextCmd t;
            t.text = "Line " + std::to_string(i) + (alpha > 0 ? "" : " ahead");
            t.font = "font_bobcat";
            t.y = 40.0 * i;
            t.alpha = alpha;
            list.cmds.emplace_back(t);
        }
        return list;
    };
    ASSERT_TRUE(painter.draw(with_picture(false)));
    const int n = Painter::kTextsPerFrame + 2;
    EXPECT_FALSE(painter.draw(texts(n, 1)));
    EXPECT_EQ(painter.text_rasterisations(), std::size_t{Painter::kTextsPerFrame});
    EXPECT_TRUE(painter.draw(texts(n, 1)));
    EXPECT_EQ(painter.text_rasterisations(), std::size_t(n));

    // Listed but not yet shown: composed in frames that draw nothing, a few a frame.
    ASSERT_TRUE(painter.draw(with_picture(false)));
    EXPECT_FALSE(painter.draw(texts(n, 0)));
    EXPECT_FALSE(painter.draw(texts(n, 0)));
    EXPECT_EQ(painter.text_rasterisations(), std::size_t(2 * n));
    const std::size_t before = painter.text_rasterisations();
    DrawList shown = texts(n, 0);
    for (DrawCmd& c : shown.cmds) {
        if (auto* t = std::get_if<TextCmd>(&c)) {
            t->alpha = 0.1;
        }
    }
    EXPECT_TRUE(painter.draw(shown));
    EXPECT_EQ(painter.text_rasterisations(), before);
}

// ---- In spare time (the browser): pieces of decoding and composing between frames --------

// Each kind of file the page may hold decodes in slices to exactly SDL_image's pixels; a
// slice of a few bytes proves the decode really goes piece by piece.
TEST(SlicedDecode, GivesSdlImagesPixelsForEveryKindOfFile) {
    TempFolder dir;
    const struct {
        const char* name;
        PictureFile kind;
        bool sliced;  // in many pieces (WebP); a PNG decodes in one
    } cases[] = {
        {"lossless.webp", PictureFile::webp_lossless_alpha, true},
        {"lossy.webp", PictureFile::webp_lossy, true},
        {"lossy_alpha.webp", PictureFile::webp_lossy_alpha, true},
        {"alpha.png", PictureFile::png_alpha, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path() / c.name;
        write_test_picture(file, 96, 64, c.kind);
        const DecodedPicture whole = decode_at_once(file);
        ASSERT_EQ(whole.error, "");
        for (const std::size_t bytes : {std::size_t{97}, std::size_t{12 * 1024}}) {
            const DecodedPicture sliced = decode_in_slices(file, bytes);
            ASSERT_EQ(sliced.error, "");
            EXPECT_EQ(sliced.width, 96);
            EXPECT_EQ(sliced.height, 64);
            EXPECT_TRUE(sliced.argb == whole.argb) << "at " << bytes << " bytes a piece";
            if (c.sliced && bytes < 1000) {
                EXPECT_GT(sliced.pieces, 10);
            }
        }
    }
}

// A plain picture holds hundreds of rows in a few kB: its pieces are bounded by the rows they
// decode, not only by the bytes they feed.
TEST(SlicedDecode, APlainPictureOfAFewKilobytesStillDecodesInManyPieces) {
    TempFolder dir;
    const auto file = dir.path() / "backdrop.webp";
    write_test_picture(file, 800, 480, PictureFile::webp_lossy_plain);
    ASSERT_LT(std::filesystem::file_size(file), 12u * 1024u);
    const DecodedPicture sliced = decode_in_slices(file, 12 * 1024);
    ASSERT_EQ(sliced.error, "");
    EXPECT_TRUE(sliced.argb == decode_at_once(file).argb);
    EXPECT_GE(sliced.pieces, 1 + 800 * 480 / SlicedDecode::kPiecePixels);
}

// A damaged file ends its decode with a reason, never a crash or an endless decode.
TEST(SlicedDecode, ADamagedOrMissingFileFailsWithAReason) {
    TempFolder dir;
    const auto good = dir.path() / "good.webp";
    write_test_picture(good, 96, 64, PictureFile::webp_lossless_alpha);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto write = [&dir](const char* name, const std::string& content) {
        std::ofstream(dir.path() / name, std::ios::binary) << content;
        return dir.path() / name;
    };
    std::string scrambled = bytes;
    for (std::size_t i = 40; i < scrambled.size(); i += 7) {
        scrambled[i] = static_cast<char>(scrambled[i] ^ 0x5a);
    }
    std::string huge = bytes;  // a header claiming a picture beyond any the game draws
    huge.replace(0, 12, std::string("RIFF\xff\xff\xff\x0fWEBP", 12));
    for (const auto& file :
         {write("short.webp", bytes.substr(0, bytes.size() / 2)),
          write("scrambled.webp", scrambled), write("header.webp", bytes.substr(0, 20)),
          write("text.webp", "not a picture"), dir.path() / "missing.webp"}) {
        SCOPED_TRACE(file.filename().string());
        const DecodedPicture d = decode_in_slices(file, 64);
        EXPECT_NE(d.error, "");
        EXPECT_TRUE(d.argb.empty());
    }
}

// In spare time no draw decodes: a new picture holds the last frame until its slices are done,
// and the first frame waits for everything it shows, however long that takes.
TEST_F(PacedWindow, InSpareTimeAFrameIsHeldWhileItsPictureDecodesInPieces) {
    write_solid_png(assets_.path() / "sprites" / "red.png", 100, 100, kRed);
    add_sprite("red.png");
    write_test_picture(assets_.path() / "sprites" / "big.webp", 200, 100,
                       PictureFile::webp_lossless_alpha);
    add_sprite("big.webp");
    std::ofstream(assets_.path() / "sprites" / "bad.webp") << "RIFF damaged";
    add_sprite("bad.webp");
    write_solid_png(assets_.path() / "sprites" / "green.png", 100, 100, Rgb{0, 200, 0});
    add_sprite("green.png");
    Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::in_spare_time,
                    PictureCache::Decoding::in_slices);
    const auto showing = [](int sprite) {
        DrawList list = with_picture(false);
        list.cmds.emplace_back(SpriteCmd{sprite, 0, 50, 50, 1});
        return list;
    };
    for (int frame = 0; frame < 2 * Painter::kSpareHoldFrames; ++frame) {
        ASSERT_FALSE(painter.draw(showing(0))) << "a first frame without its picture";
    }
    while (painter.work_ahead()) {
    }
    ASSERT_TRUE(painter.draw(showing(0)));
    EXPECT_EQ(pixel(100, 100), kRed);

    EXPECT_FALSE(painter.draw(showing(1)));
    int pieces = 0;
    bool drawn = false;
    while (!drawn && painter.work_ahead()) {
        ++pieces;
        drawn = painter.draw(showing(1));
        if (!drawn) {
            EXPECT_EQ(pixel(100, 100), kRed) << "the last frame is held";
        }
    }
    EXPECT_GT(pieces, 3);
    ASSERT_TRUE(drawn);
    // Its clear top shows the panel behind; below, its own colours.
    EXPECT_EQ(pixel(100, 60), kPanel);
    EXPECT_NE(pixel(100, 120), kPanel);
    EXPECT_NE(pixel(100, 120), kRed);

    // A picture that cannot decode is not waited for; one never worked on is waited for a while
    // only, then the frame goes on without it.
    EXPECT_FALSE(painter.draw(showing(2)));
    while (painter.work_ahead()) {
    }
    EXPECT_TRUE(painter.draw(showing(2)));
    EXPECT_EQ(pixel(100, 100), kPanel);
    for (int frame = 0; frame < Painter::kSpareHoldFrames; ++frame) {
        ASSERT_FALSE(painter.draw(showing(3)));
    }
    EXPECT_TRUE(painter.draw(showing(3)));
}

// A window of twice the game's pixels, as a phone's: its texts are composed at twice the size.
class LargeWindow : public PacedWindow {
  protected:
    LargeWindow() {
        width_ = 1600;
        height_ = 960;
    }
};

// A text composed a few rows at a time in spare time is the text composed whole, and a text
// about to fade in is composed before it shows.
TEST_F(LargeWindow, InSpareTimeATextComposedInPiecesEqualsOneComposedWhole) {
    TextCmd t;
    t.text = "Which film of 1978 follows a masked killer on Halloween night?";
    t.font = "font_bobcat";
    t.x = 20;
    t.y = 200;
    t.colors = {kBlue, kWhite, kYellow, kRed};
    t.outline = Outline{kRed, 2};
    t.shadow = Shadow{solid(kBlue), 3, 3};
    DrawList list = with_picture(false);
    list.cmds.emplace_back(t);
    std::vector<std::uint32_t> whole;
    {
        Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::all_at_once,
                        PictureCache::Decoding::now);
        ASSERT_TRUE(painter.draw(list));
        whole = window_->pixels();
    }
    Painter painter(renderer_, assets_.path(), sprites_, Painter::Pacing::in_spare_time,
                    PictureCache::Decoding::in_slices);
    ASSERT_FALSE(painter.draw(list));
    int pieces = 0;
    while (painter.work_ahead()) {
        ++pieces;
    }
    EXPECT_GT(pieces, 3);  // its glyphs, then its rows in parts
    ASSERT_TRUE(painter.draw(list));
    EXPECT_TRUE(window_->pixels() == whole);

    DrawList ahead = with_picture(false);
    t.text = "A question about to fade in";
    t.alpha = 0;
    ahead.cmds.emplace_back(t);
    ASSERT_TRUE(painter.draw(ahead));
    while (painter.work_ahead()) {
    }
    const std::size_t composed = painter.text_rasterisations();
    std::get<TextCmd>(ahead.cmds.back()).alpha = 0.5;
    EXPECT_TRUE(painter.draw(ahead)) << "shown at once: composed ahead";
    EXPECT_EQ(painter.text_rasterisations(), composed);
}

}  // namespace
}  // namespace ht
