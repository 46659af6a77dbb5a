// Text cache: glyphs from SDL_ttf, colours, four-corner gradients and outlines composed on the
// CPU into one straight-alpha texture per (font, string, style).
#include "platform/sdl/text_cache.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string>

#include "platform/runtime/web_trace.hpp"

namespace ht {

namespace {

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour colour(Rgb c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
}

Colour mix(const Colour& a, float wa, const Colour& b, float wb, const Colour& c, float wc) {
    return {a.r * wa + b.r * wb + c.r * wc, a.g * wa + b.g * wb + c.g * wc,
            a.b * wa + b.b * wb + c.b * wc};
}

// The colour a four-corner gradient gives at (u, v) in [0, 1]^2: four triangles meeting at a
// centre vertex with the mean colour, so the blend follows all four corners.
class GradientField {
  public:
    explicit GradientField(const Gradient& g) {
        for (std::size_t i = 0; i < 4; ++i) {
            corner_[i] = colour(g[i]);
        }
        int r = 0, gr = 0, b = 0;
        for (const Rgb& c : g) {
            r += c.r;
            gr += c.g;
            b += c.b;
        }
        // The centre's colour rounds as a vertex colour does.
        mid_ = {static_cast<float>((r + 2) / 4), static_cast<float>((gr + 2) / 4),
                static_cast<float>((b + 2) / 4)};
        flat_ = g[0] == g[1] && g[1] == g[2] && g[2] == g[3];
    }

    Colour at(float u, float v) const {
        if (flat_) {
            return corner_[0];
        }
        // Weights within the triangle that holds (u, v), from its two corners and the centre.
        if (v <= u && v <= 1 - u) {  // top: corners 0, 1
            return mix(corner_[0], 1 - u - v, corner_[1], u - v, mid_, 2 * v);
        }
        if (u >= v && u >= 1 - v) {  // right: corners 1, 2
            return mix(corner_[1], u - v, corner_[2], u + v - 1, mid_, 2 * (1 - u));
        }
        if (v >= u && v >= 1 - u) {  // bottom: corners 2, 3
            return mix(corner_[2], u + v - 1, corner_[3], v - u, mid_, 2 * (1 - v));
        }
        // left: corners 3, 0
        return mix(corner_[3], v - u, corner_[0], 1 - v - u, mid_, 2 * u);
    }

  private:
    std::array<Colour, 4> corner_{};
    Colour mid_;
    bool flat_ = true;
};

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f)));
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fonts_dir,
                     std::unordered_map<std::string, FontSpec> fonts_known, Warn warn,
                     std::size_t memory_limit)
    : renderer_(renderer),
      fonts_dir_(std::move(fonts_dir)),
      fonts_known_(std::move(fonts_known)),
      warn_(std::move(warn)),
      limit_(memory_limit) {}

TextCache::~TextCache() {
    clear();
}

void TextCache::clear() {
    composing_.reset();
    warm_font_ = 0;
    warm_char_ = ' ';
    for (auto& [key, e] : entries_) {
        if (e.texture != nullptr) {
            SDL_DestroyTexture(e.texture);
        }
    }
    entries_.clear();
    lru_.clear();
    bytes_ = 0;
    for (auto& [name, f] : fonts_) {
        if (f != nullptr) {
            TTF_CloseFont(f);
        }
    }
    fonts_.clear();
}

void TextCache::set_scale(double scale) {
    if (std::fabs(scale - scale_) > 0.01) {
        clear();
        scale_ = scale;
    }
}

TTF_Font* TextCache::font(const std::string& name) {
    if (const auto it = fonts_.find(name); it != fonts_.end()) {
        return it->second;
    }
    TTF_Font* f = nullptr;
    if (const auto desc = fonts_known_.find(name); desc != fonts_known_.end()) {
        const auto path = (fonts_dir_ / desc->second.file).string();
        const auto px = static_cast<int>(std::lround(desc->second.size * scale_));
        f = TTF_OpenFont(path.c_str(), std::max(px, 1));
        if (f == nullptr) {
            warn_("cannot open font " + path + ": " + TTF_GetError());
        }
    } else {
        warn_("no font named " + name + " in fonts/fonts.json");
    }
    fonts_.emplace(name, f);
    return f;
}

// One text's composing: its glyphs rasterised once, then its rows composed, all at once or a
// few at a time.
class TextCache::Composer {
  public:
    Composer(TTF_Font* f, const TextCmd& cmd, double scale)
        : field_(cmd.colors), shadow_field_(cmd.shadow ? cmd.shadow->colors : cmd.colors) {
        SDL_Surface* glyphs =
            TTF_RenderUTF8_Blended(f, cmd.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (glyphs == nullptr) {
            return;
        }
        mask_ = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(glyphs);
        if (mask_ == nullptr) {
            return;
        }
        mw_ = mask_->w;
        mh_ = mask_->h;
        const auto px = [scale](double logical) {
            return static_cast<int>(std::lround(logical * scale));
        };
        const int pad = cmd.outline ? px(cmd.outline->px) : 0;
        const int sx = cmd.shadow ? px(cmd.shadow->dx) : 0;
        const int sy = cmd.shadow ? px(cmd.shadow->dy) : 0;
        // The fill's corner in the texture: room for the outline all round and the shadow's
        // side.
        left_ = std::max(pad, -sx);
        top_ = std::max(pad, -sy);
        const int right = std::max(pad, sx), bottom = std::max(pad, sy);
        out_ = SDL_CreateRGBSurfaceWithFormat(0, mw_ + left_ + right, mh_ + top_ + bottom, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
        if (out_ == nullptr) {
            return;
        }
        // Layers bottom up: the shadow, the outline copies in the order they are listed, the
        // fill.
        if (cmd.shadow) {
            layers_[count_++] = Layer{sx, sy, Paint::shadow};
        }
        outline_colour_ = colour(cmd.outline ? cmd.outline->color : kWhite);
        if (cmd.outline) {
            const int p = pad;
            for (const auto& [dx, dy] : {std::array<int, 2>{p, p}, {-p, -p}, {-p, p}, {p, -p}}) {
                layers_[count_++] = Layer{dx, dy, Paint::outline};
            }
        }
        layers_[count_++] = Layer{0, 0, Paint::fill};
    }
    ~Composer() {
        SDL_FreeSurface(mask_);
        SDL_FreeSurface(out_);
    }
    Composer(const Composer&) = delete;
    Composer& operator=(const Composer&) = delete;

    bool ok() const { return out_ != nullptr; }
    int width() const { return out_->w; }
    int height() const { return out_->h; }
    int rows_done() const { return next_row_; }

    // Composes the next `rows` rows.
    void compose_rows(int rows) {
        const int end = std::min(out_->h, next_row_ + rows);
        for (int y = next_row_; y < end; ++y) {
            compose_row(y);
        }
        next_row_ = end;
    }

    // The composed picture, handed over, and where its fill lies in it.
    SDL_Surface* release(Entry& geometry) {
        geometry.left = left_;
        geometry.top = top_;
        geometry.fill_w = mw_;
        SDL_Surface* out = out_;
        out_ = nullptr;
        return out;
    }

  private:
    enum class Paint { shadow, outline, fill };
    struct Layer {
        int dx, dy;
        Paint paint;
    };

    void compose_row(int y) {
        // Locals, not members: a pixel written through `row` could alias a member, and the
        // compiler would load them all again for every pixel.
        const SDL_Surface* mask = mask_;
        const int mw = mw_, mh = mh_, left = left_, top = top_;
        const std::size_t count = count_;
        const auto coverage = [mask, mw, mh](int mx, int my) -> float {
            if (mx < 0 || my < 0 || mx >= mw || my >= mh) {
                return 0;
            }
            const auto* mrow = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(mask->pixels) +
                static_cast<std::ptrdiff_t>(my) * mask->pitch);
            return static_cast<float>(mrow[mx] >> 24) / 255.0f;
        };
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out_->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * out_->pitch);
        const int width = out_->w;
        for (int x = 0; x < width; ++x) {
            // Straight-alpha "over", so one copy of the result over any background equals the
            // layers drawn one by one over it.
            float a_out = 0;
            Colour c_out;
            for (std::size_t i = 0; i < count; ++i) {
                const Layer& l = layers_[i];
                const int mx = x - left - l.dx, my = y - top - l.dy;
                const float a = coverage(mx, my);
                if (a <= 0) {
                    continue;
                }
                const float u = (static_cast<float>(mx) + 0.5f) / static_cast<float>(mw);
                const float v = (static_cast<float>(my) + 0.5f) / static_cast<float>(mh);
                const Colour c = l.paint == Paint::fill     ? field_.at(u, v)
                                 : l.paint == Paint::shadow ? shadow_field_.at(u, v)
                                                            : outline_colour_;
                const float keep = a_out * (1 - a);
                const float a_new = a + keep;
                c_out = mix(c, a / a_new, c_out, keep / a_new, Colour{}, 0);
                a_out = a_new;
            }
            row[x] = static_cast<std::uint32_t>(to_byte(a_out * 255.0f)) << 24 |
                     static_cast<std::uint32_t>(to_byte(c_out.r)) << 16 |
                     static_cast<std::uint32_t>(to_byte(c_out.g)) << 8 | to_byte(c_out.b);
        }
    }

    SDL_Surface* mask_ = nullptr;
    SDL_Surface* out_ = nullptr;
    int mw_ = 0, mh_ = 0;
    int left_ = 0, top_ = 0;
    int next_row_ = 0;
    std::array<Layer, 6> layers_{};
    std::size_t count_ = 0;
    Colour outline_colour_;
    GradientField field_;
    GradientField shadow_field_;
};

// A text begun in pieces, under its key.
struct TextCache::Composing {
    Composing(std::string k, TTF_Font* f, const TextCmd& cmd, double scale)
        : key(std::move(k)), composer(f, cmd, scale) {}
    std::string key;
    Composer composer;
};

SDL_Surface* TextCache::compose(TTF_Font* f, const TextCmd& cmd, Entry& geometry) {
    Composer c(f, cmd, scale_);
    if (!c.ok()) {
        return nullptr;
    }
    c.compose_rows(c.height());
    return c.release(geometry);
}

void TextCache::make_key(const TextCmd& cmd) {
    key_.assign(cmd.font);
    key_ += '\x1f';
    key_ += cmd.text;
    key_ += '\x1f';
    for (const Rgb& c : cmd.colors) {
        key_ += static_cast<char>(c.r);
        key_ += static_cast<char>(c.g);
        key_ += static_cast<char>(c.b);
    }
    if (cmd.outline) {
        key_ += static_cast<char>(cmd.outline->color.r);
        key_ += static_cast<char>(cmd.outline->color.g);
        key_ += static_cast<char>(cmd.outline->color.b);
        key_ += std::to_string(cmd.outline->px);
    }
    if (cmd.shadow) {
        key_ += '\x1e';
        for (const Rgb& c : cmd.shadow->colors) {
            key_ += static_cast<char>(c.r);
            key_ += static_cast<char>(c.g);
            key_ += static_cast<char>(c.b);
        }
        key_ += std::to_string(cmd.shadow->dx);
        key_ += ',';
        key_ += std::to_string(cmd.shadow->dy);
    }
}

bool TextCache::has(const TextCmd& cmd) {
    make_key(cmd);
    return entries_.find(key_) != entries_.end();
}

const TextCache::Entry* TextCache::find(const TextCmd& cmd) {
    make_key(cmd);
    const auto it = entries_.find(key_);
    if (it == entries_.end()) {
        return nullptr;
    }
    it->second.used = frame_;
    lru_.splice(lru_.begin(), lru_, it->second.lru);
    return it->second.texture != nullptr ? &it->second : nullptr;
}

const TextCache::Entry* TextCache::get(const TextCmd& cmd) {
    if (has(cmd)) {
        return find(cmd);
    }
    // make_key left the key in key_; font() and compose() do not touch it.
    Entry e;
    if (TTF_Font* f = font(cmd.font); f != nullptr && !cmd.text.empty()) {
        const TraceSpan span("text");
        e = compose_entry(f, cmd);
    }
    return keep(std::move(e));
}

bool TextCache::compose_some(const TextCmd& cmd) {
    const TraceSpan span("text");
    if (composing_ == nullptr) {
        if (has(cmd)) {
            return true;
        }
        if (!cmd.text.empty() && fonts_.count(cmd.font) == 0) {
            font(cmd.font);  // opening a font is a piece of its own
            return false;
        }
        // The next piece: the glyphs, rasterised (make_key left the key in key_).
        TTF_Font* f = cmd.text.empty() ? nullptr : font(cmd.font);
        if (f != nullptr) {
            composing_ = std::make_unique<Composing>(key_, f, cmd, scale_);
        }
        if (composing_ == nullptr || !composing_->composer.ok()) {
            composing_.reset();
            keep(Entry{});
            return true;
        }
        return false;
    }
    Composer& c = composer_rows(*composing_);
    if (c.rows_done() < c.height()) {
        return false;
    }
    Entry e;
    SDL_Surface* surface = c.release(e);
    key_ = std::move(composing_->key);
    composing_.reset();
    if (entries_.count(key_) == 0) {
        keep(to_entry(surface, e));
    } else {
        SDL_FreeSurface(surface);  // made meanwhile by a whole compose
    }
    return has(cmd);
}

bool TextCache::warm_up_some() {
    if (warm_font_ >= fonts_known_.size()) {
        return false;
    }
    const TraceSpan span("text-warm");
    const auto& name =
        std::next(fonts_known_.begin(), static_cast<std::ptrdiff_t>(warm_font_))->first;
    if (fonts_.count(name) == 0) {
        font(name);
        return true;
    }
    TTF_Font* f = fonts_.at(name);
    constexpr int kGlyphsAPiece = 12;
    std::string glyphs;
    while (f != nullptr && warm_char_ <= '~' && static_cast<int>(glyphs.size()) < kGlyphsAPiece) {
        glyphs += static_cast<char>(warm_char_++);
    }
    if (glyphs.empty()) {
        ++warm_font_;
        warm_char_ = ' ';
        return true;
    }
    // SDL_ttf keeps each glyph it has drawn: this draws them only to keep them.
    SDL_FreeSurface(TTF_RenderUTF8_Blended(f, glyphs.c_str(), SDL_Color{255, 255, 255, 255}));
    return true;
}

TextCache::Composer& TextCache::composer_rows(Composing& job) {
    constexpr int kPiecePixels = 24 * 1024;  // px composed in one piece: a few ms on a phone
    Composer& c = job.composer;
    c.compose_rows(std::max(1, kPiecePixels / std::max(1, c.width())));
    return c;
}

const TextCache::Entry* TextCache::keep(Entry e) {
    const std::size_t bytes = e.bytes;
    while (!lru_.empty() && bytes_ + bytes > limit_) {
        drop(entries_.find(lru_.back()));
    }
    lru_.push_front(key_);
    bytes_ += bytes;
    e.used = frame_;
    e.lru = lru_.begin();
    // A text that cannot be drawn is kept too, empty, so it is not tried again every frame.
    auto [it, inserted] = entries_.emplace(key_, e);
    return it->second.texture != nullptr ? &it->second : nullptr;
}

TextCache::Entry TextCache::compose_entry(TTF_Font* f, const TextCmd& cmd) {
    Entry e;
    return to_entry(compose(f, cmd, e), e);
}

TextCache::Entry TextCache::to_entry(SDL_Surface* surface, Entry e) {
    if (surface == nullptr) {
        return {};
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    const int w = surface->w, h = surface->h;
    SDL_FreeSurface(surface);
    if (tex == nullptr) {
        return {};
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    e.texture = tex;
    e.w = w;
    e.h = h;
    e.bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    return e;
}

void TextCache::drop(std::unordered_map<std::string, Entry>::iterator it) {
    if (it->second.texture != nullptr) {
        SDL_DestroyTexture(it->second.texture);
    }
    bytes_ -= it->second.bytes;
    lru_.erase(it->second.lru);
    entries_.erase(it);
}

void TextCache::end_frame() {
    ++frame_;
    // The least recent come last: drop from the back while they are stale.
    while (!lru_.empty()) {
        const auto it = entries_.find(lru_.back());
        if (frame_ - it->second.used <= kForgetAfter) {
            break;
        }
        drop(it);
    }
}

}  // namespace ht
