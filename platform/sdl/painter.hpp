// Turns draw lists into pixels on one SDL renderer, with its textures and text cache.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/font_manifest.hpp"
#include "platform/runtime/sprite_catalog.hpp"

namespace ht {

class Painter {
  public:
    Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites);
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter();

    // Loads every picture now, so no step waits on a file later.
    void preload();
    void draw(const DrawList& list);
    std::size_t text_rasterisations() const { return rasterisations_; }

  private:
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        std::list<std::string>::iterator lru;
    };

    SDL_Texture* sprite_texture(int id);
    SDL_Texture* image_texture(const std::filesystem::path& file);
    TTF_Font* font(const std::string& name);
    const TextTexture* text_texture(const std::string& font_name, const std::string& text);
    void gradient_quad(SDL_Texture* texture, const SDL_FRect& dst, const Gradient& colors,
                       double alpha);
    void draw_sprite(const SpriteCmd& cmd);
    void draw_text(const TextCmd& cmd);
    void draw_particles(const ParticlesCmd& cmd);
    void draw_banner(const BannerCmd& cmd);
    void warn_once(const std::string& what);
    void release_text();
    void follow_output_scale();

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    const SpriteCatalog& sprites_;
    std::vector<SDL_Texture*> sprite_textures_;
    std::vector<bool> sprite_tried_;
    std::unordered_map<std::string, SDL_Texture*> images_;
    std::unordered_map<std::string, FontSpec> font_specs_;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTexture> texts_;
    std::list<std::string> text_lru_;  // most recent first
    std::size_t rasterisations_ = 0;
    double text_scale_ = 1;  // output pixels per logical pixel
    std::vector<std::string> warned_;
};

}  // namespace ht
