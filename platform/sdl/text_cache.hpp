// Text as textures: each (font, string, style) rasterised and composed once, so drawing a text
// is one copy; the cache is bounded by memory and forgets texts no longer drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/font_manifest.hpp"

namespace ht {

class TextCache {
  public:
    using Warn = std::function<void(const std::string&)>;

    struct Entry {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;       // output px, shadow and outline included
        int left = 0, top = 0;  // output px from the texture's corner to the fill's
        int fill_w = 0;         // output px of the fill alone
        std::size_t bytes = 0;
        std::uint64_t used = 0;  // frame of the last use
        std::list<std::string>::iterator lru;
    };

    static constexpr std::size_t kMemoryLimit = std::size_t{12} << 20;  // bytes of texels
    static constexpr std::uint64_t kForgetAfter = 45;  // frames a text may go undrawn and stay

    TextCache(SDL_Renderer* renderer, std::filesystem::path fonts_dir,
              std::unordered_map<std::string, FontSpec> fonts_known, Warn warn,
              std::size_t memory_limit = kMemoryLimit);
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;
    ~TextCache();

    // The texture for a text command (its colours, gradient, shadow and outline composed in), made
    // on first use; nullptr when there is nothing to draw.
    const Entry* get(const TextCmd& cmd);
    // The texture if it was made, composing nothing.
    const Entry* find(const TextCmd& cmd);
    // True once get was asked for the command (drawable or not).
    bool has(const TextCmd& cmd);
    // Composes a text a piece at a time (its glyphs, then a few rows each call), for a frame
    // with no time to compose a whole one: true once it is made (find then has it). One text
    // is composed at a time: asked for another meanwhile, the one begun goes on.
    bool compose_some(const TextCmd& cmd);
    // Warms the fonts up a piece at a time (each opened, then its printable glyphs drawn a few
    // at a time into SDL_ttf's own cache), so that composing the first text of each is quick;
    // false once all are warm.
    bool warm_up_some();
    // Output pixels per logical pixel; a change drops every texture and font.
    void set_scale(double scale);
    double scale() const { return scale_; }
    // Ends a frame: texts not drawn for a while are dropped (a question once it is gone).
    void end_frame();

    std::size_t rasterisations() const { return rasterisations_; }
    std::size_t bytes() const { return bytes_; }
    std::size_t size() const { return entries_.size(); }

  private:
    class Composer;
    struct Composing;

    TTF_Font* font(const std::string& name);
    void make_key(const TextCmd& cmd);
    Entry compose_entry(TTF_Font* f, const TextCmd& cmd);
    SDL_Surface* compose(TTF_Font* f, const TextCmd& cmd, Entry& geometry);
    // A composed picture as a texture (the surface is freed), with its geometry.
    Entry to_entry(SDL_Surface* surface, Entry geometry);
    // Keeps an entry under key_, within the memory bound.
    const Entry* keep(Entry e);
    static Composer& composer_rows(Composing& job);
    void drop(std::unordered_map<std::string, Entry>::iterator it);
    void clear();

    SDL_Renderer* renderer_;
    std::filesystem::path fonts_dir_;
    std::unordered_map<std::string, FontSpec> fonts_known_;
    Warn warn_;
    std::unordered_map<std::string, TTF_Font*> fonts_;
    std::unordered_map<std::string, Entry> entries_;
    std::unique_ptr<Composing> composing_;  // a text begun in pieces
    std::size_t warm_font_ = 0;             // fonts warmed up, in fonts_known_'s order
    int warm_char_ = ' ';                   // the next glyph of that font to warm
    std::list<std::string> lru_;            // most recent first
    std::string key_;                       // reused, so a lookup allocates nothing
    std::size_t limit_;
    std::size_t bytes_ = 0;
    std::size_t rasterisations_ = 0;
    std::uint64_t frame_ = 0;
    double scale_ = 1;
};

}  // namespace ht
