// The shipped art set: every name with its frames, every file loads, the frame plans hold,
// every sound decodes and is heard, the fonts fit the quiz column; the start's font check.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>

#include "platform/runtime/font_manifest.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/sdl/asset_check.hpp"
#include "platform/sdl/asset_probe.hpp"
#include "platform/services/ads.hpp"
#include "platform/services/storage.hpp"
#include "platform/services/temp_folder.hpp"

namespace ht {
namespace {

const std::filesystem::path kAssets = HT_SOURCE_DIR "/assets";

const SpriteCatalog& catalog() {
    static const SpriteCatalog c = SpriteCatalog::load(kAssets, std::cerr);
    return c;
}

// The alpha of every pixel of one frame (in the file that holds it): all equal to `alpha`?
bool frame_alpha_is(const SpriteInfo& s, const ProbedImage& img, int frame, std::uint8_t alpha) {
    const int x0 = s.frame_x(frame);
    const int y0 = s.frame_y(frame);
    for (int y = y0; y < y0 + s.height; ++y) {
        for (int x = x0; x < x0 + s.width; ++x) {
            if (img.alpha(x, y) != alpha) {
                return false;
            }
        }
    }
    return true;
}

TEST(Assets, EveryPictureTheGameNamesIsThereWithItsFrames) {
    const std::pair<const char*, int> kNeeded[] = {
        {"spr_A", 10},
        {"spr_B", 10},
        {"spr_C", 10},
        {"spr_D", 10},
        {"spr_TRUE2", 10},
        {"spr_FALSE2", 10},
        {"spr_cheat", 1},
        {"bgfade", 29},
        {"fadeout", 16},
        {"gamebg", 12},
        {"spr_level", 10},
        {"spr_levelmeter", 10},
        {"spr_levelmetertop", 2},
        {"spr_right", 100},
        {"spr_thumbsup", 2},
        {"spr_thumbsdown", 2},
        {"blood_drop", 1},
        {"white_box", 1},
        {"spr_award_knife", 2},
        {"spr_award_hatchet", 2},
        {"spr_award_bullets", 2},
        {"spr_award_gun", 2},
        {"spr_syringe", 2},
        {"spr_award_noose", 2},
        {"spr_wrench", 2},
        {"spr_screwdriver", 2},
        {"spr_trophy", 2},
        {"btn_start", 1},
        {"btn_highscores", 1},
        {"btn_help", 1},
        {"btn_exit", 1},
        {"btn_website", 1},
        {"btn_mainmenu", 1},
        {"ad_continue_to_game", 1},
        {"continue_to_scores", 1},
        {"btn_testing", 1},
        {"btn_music", 2},
        {"btn_effects", 2},
    };
    for (const auto& [name, frames] : kNeeded) {
        const auto id = catalog().find(name);
        ASSERT_TRUE(id) << name;
        EXPECT_GE(catalog().at(*id).frames, frames) << name;
    }
    const auto& s = catalog().at(*catalog().find("spr_right"));
    EXPECT_EQ(s.frames, 100);
    for (const char* award : {"spr_award_knife", "spr_trophy"}) {
        EXPECT_EQ(catalog().at(*catalog().find(award)).frames, 2) << award;
    }
}

TEST(Assets, EveryManifestFileLoadsAtItsStripSize) {
    for (const SpriteInfo& s : catalog().all()) {
        if (!s.frame_files.empty()) {
            for (const std::string& file : s.frame_files) {
                const auto frame = probe_image(kAssets / "sprites" / file);
                ASSERT_TRUE(frame) << file;
                EXPECT_EQ(frame->width, s.width) << file;
                EXPECT_EQ(frame->height, s.height) << file;
            }
            continue;
        }
        const auto img = probe_image(kAssets / "sprites" / s.file);
        ASSERT_TRUE(img) << s.name;
        const int rows = (s.frames + s.columns - 1) / s.columns;
        EXPECT_EQ(img->width, std::min(s.frames, s.columns) * s.width) << s.name;
        EXPECT_EQ(img->height, rows * s.height) << s.name;
        EXPECT_LE(img->width, 4096) << s.name;
        EXPECT_LE(img->height, 4096) << s.name;
    }
}

// The game's own folder (a desktop build's) may hold a picture in another format than assets/
// (the first frame's as QOI, which decodes faster): the same pixels, every frame of it.
TEST(Assets, TheGamesFolderShowsEveryPictureWithTheSourcesPixels) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser packs assets/ itself";
#else
    const std::filesystem::path game = HT_GAME_ASSETS;
    const SpriteCatalog ours = SpriteCatalog::load(game, std::cerr);
    int converted = 0;
    for (const SpriteInfo& s : catalog().all()) {
        const auto id = ours.find(s.name);
        ASSERT_TRUE(id) << s.name;
        const SpriteInfo& o = ours.at(*id);
        ASSERT_EQ(o.frame_files.size(), s.frame_files.size()) << s.name;
        const std::size_t files = std::max<std::size_t>(1, s.frame_files.size());
        for (std::size_t f = 0; f < files; ++f) {
            const std::string mine = s.frame_files.empty() ? s.file : s.frame_files[f];
            const std::string theirs = o.frame_files.empty() ? o.file : o.frame_files[f];
            if (mine == theirs) {
                continue;
            }
            ++converted;
            const auto a = probe_image(kAssets / "sprites" / mine);
            const auto b = probe_image(game / "sprites" / theirs);
            ASSERT_TRUE(a && b) << theirs;
            EXPECT_EQ(b->width, a->width) << theirs;
            EXPECT_EQ(b->height, a->height) << theirs;
            EXPECT_TRUE(b->rgba == a->rgba) << theirs << " shows other pixels than " << mine;
        }
    }
    // The menu's backdrop, the largest picture of the first frame, is one of them.
    EXPECT_GT(converted, 0);
    EXPECT_EQ(ours.at(*ours.find("menubg")).file, "menubg.qoi");
#endif
}

TEST(Assets, TheFadesHoldTheirFramePlansOverTheWholeScreen) {
    struct Plan {
        const char* sprite;
        int frame;
        std::uint8_t alpha;
    };
    const Plan plans[] = {{"bgfade", 0, 0},  {"bgfade", 14, 255}, {"bgfade", 15, 255},
                          {"bgfade", 28, 0}, {"fadeout", 0, 0},   {"fadeout", 15, 255}};
    for (const Plan& p : plans) {
        const SpriteInfo& s = catalog().at(*catalog().find(p.sprite));
        EXPECT_EQ(s.drawn_width(), 800) << p.sprite;
        EXPECT_EQ(s.drawn_height(), 480) << p.sprite;
        const auto img = probe_image(kAssets / "sprites" / s.file_of(p.frame));
        ASSERT_TRUE(img);
        EXPECT_TRUE(frame_alpha_is(s, *img, p.frame, p.alpha)) << p.sprite << " frame " << p.frame;
    }
}

TEST(Assets, EverySoundDecodesIsHeardAndStartsAndEndsQuietly) {
    if (!can_probe_sound()) {
        GTEST_SKIP() << "SDL's dummy audio driver needs a thread this build does not have";
    }
    std::vector<std::string> names{"intro"};
    for (int i = 1; i <= 5; ++i) {
        names.push_back("intro" + std::to_string(i));
        names.push_back("lose" + std::to_string(i));
    }
    for (const auto& name : names) {
        const auto s = probe_sound(kAssets / "sounds" / (name + ".ogg"));
        ASSERT_TRUE(s) << name;
        EXPECT_GT(s->peak, 0.5) << name;  // peak-normalised, not silent
        EXPECT_GT(s->seconds, 0.3) << name;
        if (name != "intro") {
            EXPECT_LT(s->start_level, 0.02) << name;  // no click at the start or the end
            EXPECT_LT(s->end_level, 0.02) << name;
        }
    }
    const auto music = probe_sound(kAssets / "sounds" / "intro.ogg");
    ASSERT_TRUE(music);
    EXPECT_GE(music->seconds, 30);
    EXPECT_LE(music->seconds, 90);
}

TEST(Assets, TheQuizFontFitsALongLineInTheColumn) {
    const auto fonts = parse_font_manifest(
        read_whole_file(kAssets / "fonts" / "fonts.json", Storage::kMaxReadBytes).value_or(""));
    ASSERT_TRUE(fonts.contains("font_bobcat"));
    ASSERT_TRUE(fonts.contains("font_wood"));
    const FontSpec& f = fonts.at("font_bobcat");
    const auto path = kAssets / "fonts" / f.file;
    // A wide 42-character line of ordinary question text.
    const auto w = probe_text_width(path, f.size, "Who played the Wolf Man in Mummy's Ghost?W");
    ASSERT_TRUE(w);
    EXPECT_LE(*w, 620);
    EXPECT_LT(probe_line_height(path, f.size).value_or(99), 40);
    EXPECT_TRUE(probe_text_width(kAssets / "fonts" / fonts.at("font_wood").file,
                                 fonts.at("font_wood").size, "LEVEL 10"));
}

TEST(Assets, EveryBannerDesignIsThereForEverySizeKind) {
    for (int kind = 0;; ++kind) {
        const auto size = banner_size_of_kind(kind);
        if (!size) {
            EXPECT_EQ(kind, 5);
            break;
        }
        for (int design = 0; design < kHouseTips; ++design) {
            const auto file = kAssets / "ads" / banner_image(*size, design);
            const auto img = probe_image(file);
            ASSERT_TRUE(img) << file;
            EXPECT_EQ(img->width, size->width) << file;
            EXPECT_EQ(img->height, size->height) << file;
        }
    }
}

// The about page tells of everything a player can do, each under a heading of its own.
TEST(Assets, TheAboutPageCoversEveryWayToPlay) {
    const auto page = read_whole_file(kAssets / "about.html", Storage::kMaxReadBytes);
    ASSERT_TRUE(page);
    for (const char* heading : {"How to play", "The daily round", "Statistics", "Sharing", "Keys",
                                "Gamepad", "Reduced motion"}) {
        EXPECT_NE(page->find(std::string("<h2>") + heading + "</h2>"), std::string::npos)
            << heading;
    }
    for (const char* key : {"Pause", "Tab", "Escape", "F11"}) {
        EXPECT_NE(page->find(std::string("<kbd>") + key + "</kbd>"), std::string::npos) << key;
    }
}

// The about page names this version and the licence of every font the game ships, and loads
// nothing from anywhere: no script, no remote picture, style or frame.
TEST(Assets, TheAboutPageIsThisVersionsAndSelfContained) {
    const auto page = read_whole_file(kAssets / "about.html", Storage::kMaxReadBytes);
    ASSERT_TRUE(page);
    EXPECT_NE(page->find(std::string(">") + HT_VERSION + "<"), std::string::npos);
    const auto fonts = parse_font_manifest(
        read_whole_file(kAssets / "fonts" / "fonts.json", Storage::kMaxReadBytes).value_or(""));
    for (const char* name : {"font_bobcat", "font_wood"}) {
        const auto font = fonts.find(name);
        ASSERT_NE(font, fonts.end()) << name;
        const std::string stem = std::filesystem::path(font->second.file).stem().string();
        EXPECT_NE(page->find("fonts/" + stem + ".LICENSE.txt"), std::string::npos) << stem;
        EXPECT_TRUE(std::filesystem::exists(kAssets / "fonts" / (stem + ".LICENSE.txt")));
    }
    for (const char* fetches : {"<script", "src=", "<link", "<iframe", "@import", "url("}) {
        EXPECT_EQ(page->find(fetches), std::string::npos) << fetches;
    }
}

// The start's font check gives the same verdict drawn whole (a desktop) or a few characters a
// step (a page): the shipped font passes, a font cut short or junk stops it naming the file,
// and either way it ends.
TEST(Assets, TheFontCheckDrawnInPartsGivesTheWholeChecksVerdict) {
    const auto fonts = parse_font_manifest(
        read_whole_file(kAssets / "fonts" / "fonts.json", Storage::kMaxReadBytes).value_or(""));
    ASSERT_EQ(fonts.count("font_bobcat"), 1U);
    const std::string font =
        read_whole_file(kAssets / "fonts" / fonts.at("font_bobcat").file, Storage::kMaxReadBytes)
            .value_or("");
    ASSERT_FALSE(font.empty());
    const SpriteCatalog no_sprites = SpriteCatalog::parse("{}");
    struct Case {
        const char* name;
        std::string content;
        bool passes;
    };
    const Case cases[] = {
        {"the shipped font", font, true},
        {"half of it", font.substr(0, font.size() / 2), false},
        {"junk", std::string(40000, 'x'), false},
    };
    for (const Case& c : cases) {
        for (const std::size_t chars : {std::size_t{1}, std::size_t{24}, std::string::npos}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(chars) + " a step");
            TempFolder assets;
            std::filesystem::create_directories(assets.path() / "fonts");
            std::ofstream(assets.path() / "fonts" / "fonts.json")
                << R"({"font_text": {"file": "checked.ttf", "size": 16}})";
            std::ofstream(assets.path() / "fonts" / "checked.ttf", std::ios::binary) << c.content;
            AssetCheck check(assets.path(), no_sprites, {}, {}, chars);
            bool done = false;
            int steps = 0;
            std::string refused;
            try {
                for (; !done && steps < 1000; ++steps) {
                    done = check.step();
                }
            } catch (const std::runtime_error& e) {
                refused = e.what();
            }
            if (c.passes) {
                EXPECT_TRUE(done) << refused;
                // The list, the opening, then the test string's 95 characters.
                EXPECT_EQ(steps, chars == 1 ? 97 : chars == 24 ? 6 : 3);
            } else {
                EXPECT_NE(refused.find("checked.ttf"), std::string::npos) << refused;
            }
        }
    }
}

}  // namespace
}  // namespace ht
