// A window's paced frames: a picture that decodes late holds the last frame up for a few frames,
// is then left out, and is drawn once it is there; new texts are composed a few a frame.
#include <gtest/gtest.h>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <fstream>
#include <memory>
#include <string>

#include "platform/sdl/backend_probe.hpp"
#include "platform/sdl/painter.hpp"
#include "platform/services/temp_folder.hpp"

namespace ht {
namespace {

constexpr Rgb kPanel{0, 0, 200};  // what shows where the picture is left out

// A dummy-video window with a software renderer, over a folder of assets made here.
class PacedWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<DummyWindow>(800, 480);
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

}  // namespace
}  // namespace ht
