// Painter: sprites by frame, text by cached texture with four-corner gradients, particles,
// the banner overlay.
#include "platform/sdl/painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/storage.hpp"

namespace ht {

namespace {

constexpr std::size_t kTextCacheLimit = 2048;  // textures; texts in play are far fewer
constexpr double kLogicalWidth = 800;          // px, the game's drawing surface
constexpr double kLogicalHeight = 480;

Uint8 to_byte(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_Color with_alpha(Rgb c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, to_byte(alpha)};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites)
    : renderer_(renderer),
      assets_(std::move(assets)),
      sprites_(sprites),
      sprite_textures_(static_cast<std::size_t>(sprites.size()), nullptr),
      sprite_tried_(static_cast<std::size_t>(sprites.size()), false),
      font_specs_(parse_font_manifest(
          read_whole_file(assets_ / "fonts" / "fonts.json", Storage::kMaxReadBytes)
              .value_or(std::string()))) {}

Painter::~Painter() {
    // images_ owns every picture texture; sprite_textures_ only points into it.
    for (auto& [name, t] : images_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
    release_text();
}

void Painter::release_text() {
    for (auto& [key, t] : texts_) {
        SDL_DestroyTexture(t.texture);
    }
    texts_.clear();
    text_lru_.clear();
    for (auto& [name, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    fonts_.clear();
}

void Painter::follow_output_scale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    // Text is rasterised at the pixels it will fill, so it stays crisp on large and
    // high-density screens; the pictures scale as drawn.
    const double scale = std::clamp(
        std::min(static_cast<double>(w) / kLogicalWidth, static_cast<double>(h) / kLogicalHeight),
        0.25, 4.0);
    if (std::fabs(scale - text_scale_) > 0.01) {
        release_text();
        text_scale_ = scale;
    }
}

void Painter::warn_once(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) == warned_.end()) {
        warned_.push_back(what);
        std::cerr << "horror-trivia: " << what << "\n";
    }
}

void Painter::preload() {
    for (int id = 0; id < sprites_.size(); ++id) {
        sprite_texture(id);
    }
    for (const auto& [name, desc] : font_specs_) {
        font(name);
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(assets_ / "ads", ec)) {
        if (entry.path().extension() == ".png") {
            image_texture(entry.path());
        }
    }
}

SDL_Texture* Painter::image_texture(const std::filesystem::path& file) {
    const std::string key = file.string();
    if (const auto it = images_.find(key); it != images_.end()) {
        return it->second;
    }
    SDL_Texture* tex = IMG_LoadTexture(renderer_, key.c_str());
    if (tex == nullptr) {
        warn_once("cannot load picture " + key + ": " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    images_.emplace(key, tex);
    return tex;
}

SDL_Texture* Painter::sprite_texture(int id) {
    const auto i = static_cast<std::size_t>(id);
    if (!sprite_tried_[i]) {
        sprite_tried_[i] = true;
        sprite_textures_[i] = image_texture(assets_ / "sprites" / sprites_.at(id).file);
    }
    return sprite_textures_[i];
}

TTF_Font* Painter::font(const std::string& name) {
    if (const auto it = fonts_.find(name); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* f = nullptr;
    if (const auto desc = font_specs_.find(name); desc != font_specs_.end()) {
        const auto path = (assets_ / "fonts" / desc->second.file).string();
        const auto px = static_cast<int>(std::lround(desc->second.size * text_scale_));
        f = TTF_OpenFont(path.c_str(), std::max(px, 1));
        if (f == nullptr) {
            warn_once("cannot open font " + path + ": " + TTF_GetError());
        }
    } else {
        warn_once("no font named " + name + " in fonts/fonts.json");
    }
    fonts_.emplace(name, f);
    return f;
}

const Painter::TextTexture* Painter::text_texture(const std::string& font_name,
                                                  const std::string& text) {
    std::string key = font_name;
    key += '\x1f';
    key += text;
    if (auto it = texts_.find(key); it != texts_.end()) {
        text_lru_.splice(text_lru_.begin(), text_lru_, it->second.lru);
        return &it->second;
    }
    TTF_Font* f = font(font_name);
    if (f == nullptr || text.empty()) {
        return nullptr;
    }
    // White glyphs; the colours come from the vertices, so one texture serves every colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w;
    const int h = surface->h;
    SDL_FreeSurface(surface);
    if (tex == nullptr) {
        return nullptr;
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (texts_.size() >= kTextCacheLimit) {
        const auto old = texts_.find(text_lru_.back());
        SDL_DestroyTexture(old->second.texture);
        texts_.erase(old);
        text_lru_.pop_back();
    }
    text_lru_.push_front(key);
    auto [it, inserted] = texts_.emplace(key, TextTexture{tex, w, h, text_lru_.begin()});
    return &it->second;
}

void Painter::gradient_quad(SDL_Texture* texture, const SDL_FRect& dst, const Gradient& colors,
                            double alpha) {
    // A centre vertex with the mean colour makes four triangles, so the blend follows all four
    // corners instead of one diagonal.
    int r = 0, g = 0, b = 0;
    for (const Rgb& c : colors) {
        r += c.r;
        g += c.g;
        b += c.b;
    }
    const Rgb mid{static_cast<std::uint8_t>((r + 2) / 4), static_cast<std::uint8_t>((g + 2) / 4),
                  static_cast<std::uint8_t>((b + 2) / 4)};
    const float x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
    const std::array<SDL_Vertex, 5> v{{
        {{x0, y0}, with_alpha(colors[0], alpha), {0, 0}},
        {{x1, y0}, with_alpha(colors[1], alpha), {1, 0}},
        {{x1, y1}, with_alpha(colors[2], alpha), {1, 1}},
        {{x0, y1}, with_alpha(colors[3], alpha), {0, 1}},
        {{(x0 + x1) / 2, (y0 + y1) / 2}, with_alpha(mid, alpha), {0.5f, 0.5f}},
    }};
    static constexpr std::array<int, 12> kIndices{0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
    // Untextured geometry blends by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, v.data(), static_cast<int>(v.size()), kIndices.data(),
                       static_cast<int>(kIndices.size()));
}

void Painter::draw_sprite(const SpriteCmd& cmd) {
    if (cmd.sprite < 0 || cmd.sprite >= sprites_.size()) {
        return;
    }
    const SpriteInfo& s = sprites_.at(cmd.sprite);
    SDL_Texture* tex = sprite_texture(cmd.sprite);
    if (tex == nullptr) {
        return;
    }
    const int frame = ((cmd.frame % s.frames) + s.frames) % s.frames;
    const SDL_Rect src{(frame % s.columns) * s.width, (frame / s.columns) * s.height, s.width,
                       s.height};
    const SDL_FRect dst{static_cast<float>(cmd.x - s.origin_x),
                        static_cast<float>(cmd.y - s.origin_y), static_cast<float>(s.drawn_width()),
                        static_cast<float>(s.drawn_height())};
    SDL_SetTextureAlphaMod(tex, to_byte(cmd.alpha));
    SDL_RenderCopyF(renderer_, tex, &src, &dst);
}

void Painter::draw_text(const TextCmd& cmd) {
    const TextTexture* t = text_texture(cmd.font, cmd.text);
    if (t == nullptr) {
        return;
    }
    const double w = t->w / text_scale_;
    const double h = t->h / text_scale_;
    const double left = cmd.align == Align::center ? cmd.x - w / 2.0 : cmd.x;
    const SDL_FRect dst{static_cast<float>(left), static_cast<float>(cmd.y), static_cast<float>(w),
                        static_cast<float>(h)};
    gradient_quad(t->texture, dst, cmd.colors, cmd.alpha);
}

void Painter::draw_particles(const ParticlesCmd& cmd) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Particle& p : cmd.particles) {
        SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, to_byte(p.alpha));
        const auto half = static_cast<float>(p.size / 2);
        const SDL_FRect r{static_cast<float>(p.x) - half, static_cast<float>(p.y) - half,
                          static_cast<float>(p.size), static_cast<float>(p.size)};
        SDL_RenderFillRectF(renderer_, &r);
    }
}

void Painter::draw_banner(const BannerCmd& cmd) {
    const SDL_FRect dst{static_cast<float>(cmd.x), static_cast<float>(cmd.y),
                        static_cast<float>(cmd.w), static_cast<float>(cmd.h)};
    SDL_Texture* tex = cmd.image.empty() ? nullptr : image_texture(assets_ / "ads" / cmd.image);
    if (tex != nullptr) {
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        return;
    }
    gradient_quad(nullptr, dst, solid(Rgb{40, 0, 0}), 1.0);
}

void Painter::draw(const DrawList& list) {
    follow_output_scale();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (const DrawCmd& cmd : list.cmds) {
        std::visit(
            [this](const auto& c) {
                using T = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<T, SpriteCmd>) {
                    draw_sprite(c);
                } else if constexpr (std::is_same_v<T, TextCmd>) {
                    draw_text(c);
                } else if constexpr (std::is_same_v<T, ParticlesCmd>) {
                    draw_particles(c);
                } else if constexpr (std::is_same_v<T, RectCmd>) {
                    const SDL_FRect dst{static_cast<float>(c.x), static_cast<float>(c.y),
                                        static_cast<float>(c.w), static_cast<float>(c.h)};
                    gradient_quad(nullptr, dst, c.colors, c.alpha);
                } else {
                    draw_banner(c);
                }
            },
            cmd);
    }
}

}  // namespace ht
