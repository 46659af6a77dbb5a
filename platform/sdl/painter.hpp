// Turns draw lists into pixels on one SDL renderer, with its pictures and text cache.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/sdl/picture_loader.hpp"
#include "platform/sdl/text_cache.hpp"

namespace ht {

class Painter {
  public:
    // With background decoding the first frame waits for its backmost picture only and later
    // frames never wait: a new picture holds the last frame up for a few frames, then is left
    // out until it is decoded. Without, every frame waits for its pictures (screenshots).
    Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites,
            bool background_decoding);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();

    // Draws a list; false, and nothing drawn, when it would show what the target already shows.
    bool draw(const DrawList& list);
    // The target lost what it showed (window exposed, resized, device reset): draw in full next.
    void invalidate() { stale_ = true; }
    std::size_t text_rasterisations() const { return text_.rasterisations(); }
    // Texels held by pictures and texts, in bytes.
    std::size_t texture_bytes() const;

  private:
    // One frame of a picture; a frame with no visible pixel (known at load) has no texture.
    struct Frame {
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        bool loaded = false;
        std::uint64_t used = 0;
    };
    struct Picture {
        bool failed = false;
        int last_drawn = -1;  // frame
        std::vector<Frame> frames;
    };

    const Frame* sprite_frame(int id, int frame);
    std::string picture_path(int id, int frame) const;
    static bool keeps_whole_sheet(const SpriteInfo& s);
    // Makes textures of a decoded file (owned, freed here; nullptr: it failed with `error`).
    void take_file(int id, int wanted, SDL_Surface* file, const std::string& error);
    // Takes or asks for the pictures a list shows; true when all are there.
    bool pictures_ready(const DrawList& list);
    void upload_frame(Frame& frame, SDL_Surface* file, const SDL_Rect& r, const std::string& path);
    SDL_Texture* banner_texture(const std::string& file);
    SDL_FRect sprite_box(const SpriteCmd& cmd) const;
    int frame_index(const SpriteCmd& cmd) const;
    // False for a command known to draw nothing.
    bool visible(const DrawCmd& cmd) const;
    bool shows_the_same(const DrawList& a, const DrawList& b) const;
    void draw_sprite(const SpriteCmd& cmd);
    void draw_text(const TextCmd& cmd);
    void draw_particles(const ParticlesCmd& cmd);
    void draw_rect(const RectCmd& cmd);
    void draw_banner(const BannerCmd& cmd);
    void gradient_quad(const SDL_FRect& dst, const Gradient& colors, double alpha);
    void forget_unused_frames();
    void warn_once(const std::string& what);
    void follow_output_scale();

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    const SpriteCatalog& sprites_;
    std::vector<Picture> pictures_;  // by sprite id; owns its frame textures
    std::vector<std::pair<std::string, SDL_Texture*>> banners_;  // owns its textures
    SDL_Texture* spark_ = nullptr;  // one soft white dot, tinted and scaled for every spark
    SDL_Texture* spark_texture();
    TextCache text_;
    std::unique_ptr<PictureLoader> loader_;  // none for screenshots
    std::uint64_t frame_ = 0;                // frames drawn
    bool missing_ = false;                   // a picture was left out of the last frame
    int held_ = 0;                           // frames in a row not shown for a decode
    bool first_picture_loaded_ = false;
    DrawList last_;  // what the target shows
    bool stale_ = true;
    int output_w_ = 0, output_h_ = 0;
    std::vector<std::string> warned_;
};

}  // namespace ht
