// Asset checks over SDL_ttf: a font that opens may still be cut short or junk inside, so each
// one draws a line of text and must give visible pixels.
#include "platform/sdl/asset_check.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/runtime/font_manifest.hpp"
#include "platform/sdl/text_cache.hpp"
#include "platform/services/storage.hpp"

namespace ht {

namespace {

[[noreturn]] void refuse(const std::filesystem::path& file, const std::string& why) {
    throw std::runtime_error("damaged or missing asset " + file.string() + ": " + why);
}

bool any_ink(SDL_Surface* s) {
    if (SDL_LockSurface(s) != 0) {
        return false;
    }
    bool ink = false;
    for (int y = 0; y < s->h && !ink; ++y) {
        const auto* row = static_cast<const Uint32*>(s->pixels) + y * (s->pitch / 4);
        for (int x = 0; x < s->w && !ink; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            ink = a > 0;
        }
    }
    SDL_UnlockSurface(s);
    return ink;
}

// Every character the game shows is printable ASCII: the test line holds them all.
std::string test_text() {
    std::string text;
    for (char c = ' '; c <= '~'; ++c) {
        text += c;
    }
    return text;
}

}  // namespace

// Small and unhinted: the check needs ink from every glyph, not crisp pixels; size and hinting
// are most of a glyph's cost, and the start pays for this.
struct AssetCheck::FontCheck {
    FontCheck(std::filesystem::path f, std::size_t chars) : file(std::move(f)), part_chars(chars) {
        constexpr int kCheckSize = 10;  // px
        // Read whole in one go: FreeType reading the file itself seeks and reads for every
        // glyph.
        bytes = read_whole_file(file, Storage::kMaxReadBytes).value_or(std::string());
        font = open_font_in_memory(bytes, kCheckSize);
        if (font == nullptr) {
            refuse(file, bytes.empty() ? "cannot read it" : TTF_GetError());
        }
        TTF_SetFontHinting(font, TTF_HINTING_NONE);
    }
    FontCheck(const FontCheck&) = delete;
    FontCheck& operator=(const FontCheck&) = delete;
    ~FontCheck() { TTF_CloseFont(font); }

    // Draws the next part of the test string; true once all of it was drawn with some ink.
    bool draw_part() {
        const std::string part = text.substr(next, part_chars);
        next += part.size();
        SDL_Surface* drawn =
            TTF_RenderUTF8_Blended(font, part.c_str(), SDL_Color{255, 255, 255, 255});
        if (drawn == nullptr) {
            refuse(file, TTF_GetError());
        }
        ink = any_ink(drawn) || ink;
        SDL_FreeSurface(drawn);
        if (next < text.size()) {
            return false;
        }
        if (!ink) {
            refuse(file, "it draws no text");
        }
        return true;
    }

    std::filesystem::path file;
    std::size_t part_chars;
    std::string bytes;  // the font reads its glyphs from here while open
    TTF_Font* font = nullptr;
    std::string text = test_text();
    std::size_t next = 0;  // of text: the next character to draw
    bool ink = false;
};

void check_assets(const std::filesystem::path& assets, const SpriteCatalog& sprites,
                  std::span<const std::string_view> sprites_used,
                  std::span<const std::string_view> fonts_used) {
    // All at once: each font's test string drawn whole.
    AssetCheck check(assets, sprites, sprites_used, fonts_used, std::string::npos);
    while (!check.step()) {
    }
}

AssetCheck::AssetCheck(std::filesystem::path assets, const SpriteCatalog& sprites,
                       std::span<const std::string_view> sprites_used,
                       std::span<const std::string_view> fonts_used, std::size_t chars_per_step)
    : assets_(std::move(assets)),
      sprites_(sprites),
      sprites_used_(sprites_used),
      fonts_used_(fonts_used),
      chars_per_step_(std::max<std::size_t>(1, chars_per_step)) {}

AssetCheck::~AssetCheck() {
    font_.reset();
    if (ttf_) {
        TTF_Quit();
    }
}

void AssetCheck::begin() {
    const std::filesystem::path sprite_folder = assets_ / "sprites";
    for (const std::string_view name : sprites_used_) {
        if (!sprites_.find(name)) {
            refuse(sprite_folder / "manifest.json", "it has no " + std::string(name));
        }
    }
#ifndef __EMSCRIPTEN__
    // A page streams most pictures in after its first frame, so one not there yet at the start
    // is no fault there; a frame that needs it holds until it comes.
    for (int id = 0; id < sprites_.size(); ++id) {
        const SpriteInfo& info = sprites_.at(id);
        for (int f = 0; f < (info.frame_files.empty() ? 1 : info.frames); ++f) {
            const std::filesystem::path file = sprite_folder / info.file_of(f);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec) ||
                std::filesystem::file_size(file, ec) == 0 || ec) {
                refuse(file, "no such picture");
            }
        }
    }
#endif
    const std::filesystem::path folder = assets_ / "fonts";
    const std::filesystem::path manifest_file = folder / "fonts.json";
    const auto text = read_whole_file(manifest_file, Storage::kMaxIniBytes);
    if (!text) {
        refuse(manifest_file, "cannot read it");
    }
    const auto fonts = parse_font_manifest(*text);
    for (const std::string_view name : fonts_used_) {
        if (fonts.count(std::string(name)) == 0) {
            refuse(manifest_file, "it has no " + std::string(name));
        }
    }
    for (const auto& [name, font] : fonts) {
        fonts_.push_back(folder / font.file);
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
    }
    ttf_ = true;
}

bool AssetCheck::step() {
    if (!begun_) {
        begun_ = true;
        begin();
    } else if (font_ == nullptr) {
        if (next_ < fonts_.size()) {
            font_ = std::make_unique<FontCheck>(fonts_[next_], chars_per_step_);
        }
    } else if (font_->draw_part()) {
        font_.reset();
        ++next_;
    }
    if (next_ < fonts_.size()) {
        return false;
    }
    if (ttf_) {
        ttf_ = false;
        TTF_Quit();
    }
    return true;
}

}  // namespace ht
