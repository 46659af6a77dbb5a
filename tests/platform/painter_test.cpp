// The software renderer: four-corner gradients through the centre vertex, and sprite frames.
#include <gtest/gtest.h>

#include "platform/sdl/video.hpp"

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
