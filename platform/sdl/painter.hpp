// Turns draw lists into pixels on one SDL renderer, from its picture and text caches.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/sdl/frame_diff.hpp"
#include "platform/sdl/picture_cache.hpp"
#include "platform/sdl/spark_sprites.hpp"
#include "platform/sdl/text_cache.hpp"

namespace ht {

class Painter final : private FrameDiff::Caches {
  public:
    // Screenshots show every picture and text of a list at once. A window's frames are paced:
    // the first waits for everything it shows; later a new picture or text holds the last
    // frame up for a few frames, then is left out until it is ready, and texts about to
    // show are composed in frames with time to spare. In spare time (a browser, with no
    // threads): a draw composes and decodes nothing; the loop gives the painter the time its
    // frames leave (work_ahead), and a frame is held until all it shows is there (the first
    // one without limit).
    enum class Pacing { all_at_once, paced, in_spare_time };

    Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites,
            Pacing pacing, PictureCache::Decoding decoding);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();

    // Draws a list; false, and nothing drawn, when it would show what the target already shows
    // or when the last frame is held up for what the list needs.
    bool draw(const DrawList& list);
    // In spare time: one small piece of what the frames need (what the latest list shows and
    // lacks first, then what it is about to show); false when nothing is left to do.
    bool work_ahead();
    // The target lost what it showed (window exposed, resized, device reset): draw in full next.
    void invalidate() { stale_ = true; }
    std::size_t text_rasterisations() const { return text_.rasterisations(); }
    // Texels held by pictures and texts, in bytes.
    std::size_t texture_bytes() const {
        return text_.bytes() + pictures_.bytes() + spark_sprites_.bytes();
    }

    static constexpr int kHoldFrames = 4;     // frames a new picture may keep the last one up
    static constexpr int kTextsPerFrame = 3;  // new texts composed in one paced frame
    // Frames a new picture or text may keep the last one up in spare time (a slow phone's
    // backdrop takes several frames' spare time), after the first frame.
    static constexpr int kSpareHoldFrames = 30;

  private:
    // Takes or asks for what a list shows, composing up to `text_budget` missing texts; true
    // when all is there.
    bool take_or_ask(const DrawList& list, int text_budget);
    // The same with a frame's budget of texts (all of them for the first frame, which also
    // waits for its pictures).
    bool prepare(const DrawList& list);
    // True when every picture and text a list shows is there (asking for missing pictures).
    bool all_there(const DrawList& list);
    void prepare_texts_ahead(const DrawList& list);
    SDL_FRect sprite_box(const SpriteCmd& cmd) const;
    // What the frame diff asks of the caches.
    bool may_show(int sprite, int frame) const override;
    std::optional<PixelBox> text_box(const TextCmd& cmd) override;
    // Marks where the list differs from the one shown; false when the whole frame is drawn
    // anew (a target that does not keep its pixels, scaled output, too much changed).
    bool find_damage(const DrawList& list);
    void draw_damage();
    void draw_cmd(const DrawCmd& cmd, const PixelBox* within);
    // Where a picture drawn late covers the screen's full width from an edge, opaque: what is
    // drawn before it (those before `at`) is drawn only in `open`. None: `at` is past the end.
    struct Cover {
        std::size_t at = static_cast<std::size_t>(-1);
        SDL_Rect open{0, 0, 0, 0};
    };
    Cover find_cover(const std::vector<const DrawCmd*>& cmds);
    // A frame drawn a band of rows at a time: its clear rows skipped, its opaque rows copied
    // without blending when `plain`. False: not worth it, nothing drawn.
    bool draw_by_rows(const PictureCache::Frame& f, const SDL_FRect& dst, bool plain);
    void draw_sprite(const SpriteCmd& cmd);
    void draw_text(const TextCmd& cmd);
    // Within a region, only the sparks that touch it (each lies wholly in one).
    void draw_particles(const ParticlesCmd& cmd, const PixelBox* within = nullptr);
    void draw_rect(const RectCmd& cmd);
    void draw_banner(const BannerCmd& cmd);
    void gradient_quad(const SDL_FRect& dst, const Gradient& colors, double alpha);
    void warn_once(const std::string& what);
    void follow_output_scale();

    SDL_Renderer* renderer_;
    const SpriteCatalog& sprites_;
    Pacing pacing_;
    PictureCache pictures_;
    TextCache text_;
    SparkSprites spark_sprites_;      // the software renderer's sparks
    std::vector<SDL_Vertex> sparks_;  // reused: every spark of a burst in one call
    std::vector<int> spark_indices_;
    std::uint64_t frame_ = 0;  // frames drawn
    bool missing_ = false;     // something was left out of the last frame
    int held_ = 0;             // frames in a row not shown for a decode
    DrawList last_;            // what the target shows
    DrawList wanted_;          // in spare time: the latest list asked for
    bool stale_ = true;
    bool keeps_pixels_ = false;     // SDL's software renderer: what was drawn stays
    SDL_Texture* black_ = nullptr;  // the game's size in black, for the dark panels
    FrameDiff diff_{sprites_, *this};
    int output_w_ = 0, output_h_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace ht
