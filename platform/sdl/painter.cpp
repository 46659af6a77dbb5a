// Painter: the draw dispatch over the picture and text caches, change detection, and the pacing
// of a window's frames (what holds the last frame up, what is composed ahead).
#include "platform/sdl/painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <limits>

#include "platform/runtime/runtime.hpp"
#include "platform/services/storage.hpp"

namespace ht {

namespace {

constexpr double kLogicalWidth = kSurfaceWidth;  // px, the game's drawing surface
constexpr double kLogicalHeight = kSurfaceHeight;
Uint8 to_byte(double v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

SDL_Color with_alpha(Rgb c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, to_byte(alpha)};
}

bool on_surface(const SDL_FRect& r) {
    return r.w > 0 && r.h > 0 && r.x < kLogicalWidth && r.y < kLogicalHeight && r.x + r.w > 0 &&
           r.y + r.h > 0;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites,
                 Pacing pacing, PictureCache::Decoding decoding)
    : renderer_(renderer),
      sprites_(sprites),
      pacing_(pacing),
      pictures_(renderer, assets, sprites, decoding,
                [this](const std::string& what) { warn_once(what); }),
      text_(renderer, assets / "fonts",
            parse_font_manifest(
                read_whole_file(assets / "fonts" / "fonts.json", Storage::kMaxReadBytes)
                    .value_or(std::string())),
            [this](const std::string& what) { warn_once(what); }),
      spark_sprites_(renderer) {
    static_assert(kDamageWidth == kSurfaceWidth && kDamageHeight == kSurfaceHeight);
    // An accelerated renderer's back buffer is undefined after a present; SDL's software
    // renderer draws into the window's own surface (or ours), which keeps every pixel.
    SDL_RendererInfo info;
    keeps_pixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() = default;

void Painter::follow_output_scale() {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) {
        return;
    }
    if (w != output_w_ || h != output_h_) {
        output_w_ = w;
        output_h_ = h;
        stale_ = true;
    }
    // Text is rasterised at the pixels it will fill, so it stays crisp on large and
    // high-density screens; the pictures scale as drawn.
    text_.set_scale(std::clamp(
        std::min(static_cast<double>(w) / kLogicalWidth, static_cast<double>(h) / kLogicalHeight),
        0.25, 4.0));
}

void Painter::warn_once(const std::string& what) {
    if (std::find(warned_.begin(), warned_.end(), what) == warned_.end()) {
        warned_.push_back(what);
        std::cerr << "horror-trivia: " << what << "\n";
    }
}

namespace {

// The pixels a spark may touch: it is drawn centred, at float precision.
PixelBox spark_box(const Particle& p) {
    const double half = static_cast<double>(static_cast<float>(p.size / 2));
    return touched_pixels(p.x - half, p.y - half, p.size, p.size);
}

}  // namespace

bool Painter::take_or_ask(const DrawList& list, int text_budget) {
    bool ready = true;
    int budget = text_budget;
    for (const DrawCmd& cmd : list.cmds) {
        if (!visible(cmd)) {
            continue;
        }
        if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
            const int f = frame_index(*sp);
            if (pictures_.frame(sp->sprite, f) == nullptr && pictures_.may_show(sp->sprite, f)) {
                ready = false;
            }
        } else if (const auto* t = std::get_if<TextCmd>(&cmd); t != nullptr && !text_.has(*t)) {
            if (budget > 0) {
                --budget;
                text_.get(*t);
            } else {
                ready = false;
            }
        }
    }
    return ready;
}

bool Painter::prepare(const DrawList& list) {
    // The first frame is shown whole: every text is composed while its pictures decode.
    const bool ready =
        take_or_ask(list, frame_ == 0 ? std::numeric_limits<int>::max() : kTextsPerFrame);
    if (frame_ == 0) {
        for (const DrawCmd& cmd : list.cmds) {
            if (const auto* sp = std::get_if<SpriteCmd>(&cmd); sp != nullptr && visible(cmd)) {
                pictures_.wait(sp->sprite, frame_index(*sp));
            }
        }
        return true;
    }
    return ready;
}

bool Painter::all_there(const DrawList& list) {
    return take_or_ask(list, 0);
}

bool Painter::work_ahead() {
    // The texts the latest frame lacks, then the pictures (those a frame lacks were asked for
    // first), then the texts about to fade in.
    for (const DrawCmd& cmd : wanted_.cmds) {
        const auto* t = std::get_if<TextCmd>(&cmd);
        if (t != nullptr && visible(cmd) && !text_.has(*t)) {
            text_.compose_some(*t);
            return true;
        }
    }
    if (pictures_.decode_slice()) {
        return true;
    }
    for (const DrawCmd& cmd : wanted_.cmds) {
        const auto* t = std::get_if<TextCmd>(&cmd);
        if (t != nullptr && !t->style_copy && !t->text.empty() && to_byte(t->alpha) == 0 &&
            !text_.has(*t)) {
            text_.compose_some(*t);
            return true;
        }
    }
    // Once the first frame is up: the fonts' glyphs, for the texts still to come.
    return frame_ > 0 && text_.warm_up_some();
}

void Painter::prepare_texts_ahead(const DrawList& list) {
    // A text listed but not yet shown (a question about to fade in) is composed in a frame
    // that has nothing to draw, so the frame that first shows it only copies it.
    int budget = kTextsPerFrame;
    for (const DrawCmd& cmd : list.cmds) {
        const auto* t = std::get_if<TextCmd>(&cmd);
        if (budget == 0) {
            return;
        }
        if (t != nullptr && !t->style_copy && !t->text.empty() && to_byte(t->alpha) == 0 &&
            !text_.has(*t)) {
            --budget;
            text_.get(*t);
        }
    }
}

void Painter::gradient_quad(const SDL_FRect& dst, const Gradient& colors, double alpha) {
    if (colors == solid(colors[0])) {
        // One colour: a filled rectangle, which a software renderer blends many times faster
        // than the same area as triangles.
        const SDL_Color c = with_alpha(colors[0], alpha);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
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
    SDL_RenderGeometry(renderer_, nullptr, v.data(), static_cast<int>(v.size()), kIndices.data(),
                       static_cast<int>(kIndices.size()));
}

SDL_FRect Painter::sprite_box(const SpriteCmd& cmd) const {
    const SpriteInfo& s = sprites_.at(cmd.sprite);
    return SDL_FRect{static_cast<float>(cmd.x - s.origin_x), static_cast<float>(cmd.y - s.origin_y),
                     static_cast<float>(s.drawn_width()), static_cast<float>(s.drawn_height())};
}

int Painter::frame_index(const SpriteCmd& cmd) const {
    const int n = sprites_.at(cmd.sprite).frames;
    return ((cmd.frame % n) + n) % n;
}

bool Painter::visible(const DrawCmd& cmd) const {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        if (sp->sprite < 0 || sp->sprite >= sprites_.size() || to_byte(sp->alpha) == 0 ||
            !on_surface(sprite_box(*sp))) {
            return false;
        }
        return pictures_.may_show(sp->sprite, frame_index(*sp));
    }
    if (const auto* t = std::get_if<TextCmd>(&cmd)) {
        return !t->style_copy && to_byte(t->alpha) != 0 && !t->text.empty();
    }
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
        return to_byte(r->alpha) != 0;
    }
    if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
        return !p->particles.empty();
    }
    return true;
}

bool Painter::shows_the_same(const DrawList& a, const DrawList& b) const {
    // Commands that draw nothing (a drop below the screen, text faded out) do not count.
    auto i = a.cmds.begin(), j = b.cmds.begin();
    while (true) {
        while (i != a.cmds.end() && !visible(*i)) {
            ++i;
        }
        while (j != b.cmds.end() && !visible(*j)) {
            ++j;
        }
        if (i == a.cmds.end() || j == b.cmds.end()) {
            return i == a.cmds.end() && j == b.cmds.end();
        }
        if (!(*i == *j)) {
            return false;
        }
        ++i;
        ++j;
    }
}

void Painter::draw_sprite(const SpriteCmd& cmd) {
    if (cmd.sprite < 0 || cmd.sprite >= sprites_.size()) {
        return;
    }
    const SDL_FRect dst = sprite_box(cmd);
    const Uint8 alpha = to_byte(cmd.alpha);
    if (alpha == 0 || !on_surface(dst)) {
        return;
    }
    const PictureCache::Frame* f = pictures_.frame(cmd.sprite, frame_index(cmd));
    if (f == nullptr) {
        missing_ = missing_ || pictures_.may_show(cmd.sprite, frame_index(cmd));
        return;
    }
    if (f->texture == nullptr) {
        return;
    }
    // An opaque frame at full opacity is a plain copy, no blending.
    SDL_SetTextureBlendMode(f->texture,
                            f->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(f->texture, alpha);
    const Uint8 shade = to_byte(cmd.shade);
    SDL_SetTextureColorMod(f->texture, shade, shade, shade);
    SDL_RenderCopyF(renderer_, f->texture, nullptr, &dst);
    if (const Uint8 glow = to_byte(cmd.glow * cmd.alpha); glow > 0) {
        SDL_SetTextureBlendMode(f->texture, SDL_BLENDMODE_ADD);
        SDL_SetTextureAlphaMod(f->texture, glow);
        SDL_RenderCopyF(renderer_, f->texture, nullptr, &dst);
    }
}

void Painter::draw_text(const TextCmd& cmd) {
    const Uint8 alpha = to_byte(cmd.alpha);
    if (cmd.style_copy || alpha == 0) {
        return;
    }
    // A paced frame draws only what prepare composed; the rest follows in the next frames.
    const bool paced = pacing_ != Pacing::all_at_once;
    const TextCache::Entry* t = paced ? text_.find(cmd) : text_.get(cmd);
    if (t == nullptr) {
        missing_ = missing_ || (paced && !text_.has(cmd));
        return;
    }
    const double scale = text_.scale();
    const double w = t->w / scale;
    const double h = t->h / scale;
    const double fill_left = cmd.align == Align::center ? cmd.x - t->fill_w / scale / 2.0 : cmd.x;
    // Whole pixels, as the triangle rasteriser placed text, so the glyphs land where they did.
    const SDL_FRect dst{static_cast<float>(std::round(fill_left) - t->left / scale),
                        static_cast<float>(std::round(cmd.y) - t->top / scale),
                        static_cast<float>(w), static_cast<float>(h)};
    if (!on_surface(dst)) {
        return;
    }
    SDL_SetTextureAlphaMod(t->texture, alpha);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

void Painter::draw_particles(const ParticlesCmd& cmd, const PixelBox* within) {
    const auto touches = [within](const Particle& p) {
        return within == nullptr || spark_box(p).overlaps(*within);
    };
    if (keeps_pixels_) {
        // Software: each spark a plain blended copy of a dot made at its size and opacity.
        for (const Particle& p : cmd.particles) {
            const Uint8 alpha = to_byte(p.alpha);
            if (alpha == 0 || !touches(p)) {
                continue;
            }
            const int size = std::max(1, static_cast<int>(std::lround(p.size)));
            if (size > SparkSprites::kMostSize) {
                // A soft glow: few and large, the one dot scaled serves.
                SDL_Texture* dot = pictures_.spark();
                if (dot != nullptr) {
                    const auto half = static_cast<float>(p.size / 2);
                    const SDL_FRect dst{static_cast<float>(p.x) - half,
                                        static_cast<float>(p.y) - half, static_cast<float>(p.size),
                                        static_cast<float>(p.size)};
                    SDL_SetTextureColorMod(dot, p.color.r, p.color.g, p.color.b);
                    SDL_SetTextureAlphaMod(dot, alpha);
                    SDL_RenderCopyF(renderer_, dot, nullptr, &dst);
                }
                continue;
            }
            SDL_Texture* tex = spark_sprites_.get(size, alpha, p.color);
            if (tex == nullptr) {
                continue;
            }
            const auto side = static_cast<float>(size);
            const SDL_FRect dst{static_cast<float>(p.x) - side / 2,
                                static_cast<float>(p.y) - side / 2, side, side};
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        }
        return;
    }
    SDL_Texture* dot = pictures_.spark();
    if (dot == nullptr) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        for (const Particle& p : cmd.particles) {
            if (!touches(p)) {
                continue;
            }
            const auto half = static_cast<float>(p.size / 2);
            const SDL_FRect r{static_cast<float>(p.x) - half, static_cast<float>(p.y) - half,
                              static_cast<float>(p.size), static_cast<float>(p.size)};
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, to_byte(p.alpha));
            SDL_RenderFillRectF(renderer_, &r);
        }
        return;
    }
    // Every spark of a burst as two triangles of one geometry call, tinted by its vertices.
    sparks_.clear();
    spark_indices_.clear();
    for (const Particle& p : cmd.particles) {
        const Uint8 alpha = to_byte(p.alpha);
        if (alpha == 0 || !touches(p)) {
            continue;
        }
        const auto half = static_cast<float>(p.size / 2);
        const float x0 = static_cast<float>(p.x) - half, y0 = static_cast<float>(p.y) - half;
        const float x1 = x0 + static_cast<float>(p.size), y1 = y0 + static_cast<float>(p.size);
        const SDL_Color c{p.color.r, p.color.g, p.color.b, alpha};
        const int first = static_cast<int>(sparks_.size());
        sparks_.push_back({{x0, y0}, c, {0, 0}});
        sparks_.push_back({{x1, y0}, c, {1, 0}});
        sparks_.push_back({{x1, y1}, c, {1, 1}});
        sparks_.push_back({{x0, y1}, c, {0, 1}});
        for (const int k : {0, 1, 2, 0, 2, 3}) {
            spark_indices_.push_back(first + k);
        }
    }
    if (!sparks_.empty()) {
        SDL_SetTextureColorMod(dot, 255, 255, 255);
        SDL_SetTextureAlphaMod(dot, 255);
        SDL_RenderGeometry(renderer_, dot, sparks_.data(), static_cast<int>(sparks_.size()),
                           spark_indices_.data(), static_cast<int>(spark_indices_.size()));
    }
}

void Painter::draw_rect(const RectCmd& cmd) {
    const SDL_FRect dst{static_cast<float>(cmd.x), static_cast<float>(cmd.y),
                        static_cast<float>(cmd.w), static_cast<float>(cmd.h)};
    if (to_byte(cmd.alpha) != 0 && on_surface(dst)) {
        gradient_quad(dst, cmd.colors, cmd.alpha);
    }
}

void Painter::draw_banner(const BannerCmd& cmd) {
    const SDL_FRect dst{static_cast<float>(cmd.x), static_cast<float>(cmd.y),
                        static_cast<float>(cmd.w), static_cast<float>(cmd.h)};
    SDL_Texture* tex = cmd.image.empty() ? nullptr : pictures_.banner(cmd.image);
    if (tex != nullptr) {
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        return;
    }
    gradient_quad(dst, solid(Rgb{40, 0, 0}), 1.0);
}

void Painter::draw_cmd(const DrawCmd& cmd, const PixelBox* within) {
    std::visit(
        [this, within](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, SpriteCmd>) {
                draw_sprite(c);
            } else if constexpr (std::is_same_v<T, TextCmd>) {
                draw_text(c);
            } else if constexpr (std::is_same_v<T, ParticlesCmd>) {
                draw_particles(c, within);
            } else if constexpr (std::is_same_v<T, RectCmd>) {
                draw_rect(c);
            } else {
                draw_banner(c);
            }
        },
        cmd);
}

std::optional<PixelBox> Painter::bounds(const DrawCmd& cmd) {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        const SDL_FRect b = sprite_box(*sp);
        return touched_pixels(b.x, b.y, b.w, b.h);
    }
    if (const auto* t = std::get_if<TextCmd>(&cmd)) {
        const TextCache::Entry* e = text_.find(*t);
        if (e == nullptr) {
            return std::nullopt;
        }
        const double scale = text_.scale();
        const double left = t->align == Align::center ? t->x - e->fill_w / scale / 2.0 : t->x;
        return touched_pixels(std::round(left) - e->left / scale, std::round(t->y) - e->top / scale,
                              e->w / scale, e->h / scale);
    }
    if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
        PixelBox all{kDamageWidth, kDamageHeight, 0, 0};
        for (const Particle& q : p->particles) {
            const PixelBox b = spark_box(q);
            all = {std::min(all.x0, b.x0), std::min(all.y0, b.y0), std::max(all.x1, b.x1),
                   std::max(all.y1, b.y1)};
        }
        return all;
    }
    if (const auto* r = std::get_if<RectCmd>(&cmd)) {
        return touched_pixels(r->x, r->y, r->w, r->h);
    }
    const auto& b = std::get<BannerCmd>(cmd);
    return touched_pixels(b.x, b.y, b.w, b.h);
}

bool Painter::scaled(const DrawCmd& cmd) const {
    if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
        return sprites_.at(sp->sprite).scale != 1;
    }
    return std::holds_alternative<BannerCmd>(cmd) || std::holds_alternative<ParticlesCmd>(cmd);
}

bool Painter::find_damage(const DrawList& list) {
    if (!keeps_pixels_ || output_w_ != kDamageWidth || output_h_ != kDamageHeight) {
        return false;
    }
    was_.clear();
    now_.clear();
    for (const DrawCmd& cmd : last_.cmds) {
        if (visible(cmd)) {
            was_.push_back(&cmd);
        }
    }
    for (const DrawCmd& cmd : list.cmds) {
        if (visible(cmd)) {
            now_.push_back(&cmd);
        }
    }
    // What is the same at both ends stays; between them, the longest common run of commands
    // (in order) stays too, and the rest changed.
    std::size_t head = 0;
    while (head < was_.size() && head < now_.size() && *was_[head] == *now_[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < was_.size() - head && tail < now_.size() - head &&
           *was_[was_.size() - 1 - tail] == *now_[now_.size() - 1 - tail]) {
        ++tail;
    }
    const std::size_t n = was_.size() - head - tail, m = now_.size() - head - tail;
    constexpr std::size_t kMostCompared = 64 * 64;  // beyond that, most of the screen changed
    if (n * m > kMostCompared) {
        return false;
    }
    // common_[i * (m + 1) + j]: the longest common run of was_[head + i..] and now_[head + j..].
    common_.assign((n + 1) * (m + 1), 0);
    const auto at = [this, m](std::size_t i, std::size_t j) -> std::uint16_t& {
        return common_[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            at(i, j) = *was_[head + i] == *now_[head + j]
                           ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1)
                           : std::max(at(i + 1, j), at(i, j + 1));
        }
    }
    damage_.clear();
    const auto mark = [this](const DrawCmd& cmd) {
        if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
            // Spark by spark: a burst's box would take in the dark between its sparks.
            for (const Particle& q : p->particles) {
                damage_.add(spark_box(q));
            }
            return true;
        }
        const auto b = bounds(cmd);
        if (b) {
            damage_.add(*b);
        }
        return b.has_value();
    };
    now_changed_.assign(now_.size(), 0);
    for (std::size_t i = 0, j = 0; i < n || j < m;) {
        if (i < n && j < m && *was_[head + i] == *now_[head + j]) {
            ++i;
            ++j;
        } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
            if (!mark(*was_[head + i++])) {
                return false;
            }
        } else {
            now_changed_[head + j] = 1;
            if (!mark(*now_[head + j++])) {
                return false;
            }
        }
    }
    now_box_.clear();
    for (const DrawCmd* cmd : now_) {
        now_box_.push_back(bounds(*cmd));
    }
    // A scaled picture that a region would cut is taken in whole, until none is cut (a changed
    // one is in whole already: its own box made its region).
    constexpr int kMostRounds = 8;
    for (int round = 0;; ++round) {
        if (round == kMostRounds) {
            return false;
        }
        damage_.regions();
        bool grew = false;
        for (std::size_t k = 0; k < now_.size(); ++k) {
            const DrawCmd& cmd = *now_[k];
            if (now_changed_[k] != 0 || !scaled(cmd) || !now_box_[k] ||
                !damage_.touches(*now_box_[k])) {
                continue;
            }
            if (const auto* p = std::get_if<ParticlesCmd>(&cmd)) {
                for (const Particle& q : p->particles) {
                    const PixelBox b = spark_box(q);
                    if (damage_.touches(b) && !damage_.inside_one(b)) {
                        damage_.add(b);
                        grew = true;
                    }
                }
            } else if (!damage_.inside_one(*now_box_[k])) {
                damage_.add(*now_box_[k]);
                grew = true;
            }
        }
        if (!grew) {
            break;
        }
    }
    // Only with nearly the whole screen changed is a whole redraw no dearer.
    return damage_.area() * 10 <= kDamageWidth * kDamageHeight * 9;
}

void Painter::draw_damage() {
    for (const PixelBox& r : damage_.regions()) {
        const SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_RenderSetClipRect(renderer_, &clip);
        // A clear ignores the clip: fill the region instead.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &clip);
        for (std::size_t k = 0; k < now_.size(); ++k) {
            if (!now_box_[k] || now_box_[k]->overlaps(r)) {
                draw_cmd(*now_[k], &r);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // What no region redrew is still on screen: its pictures and texts stay in their caches.
    for (const DrawCmd* cmd : now_) {
        if (const auto* sp = std::get_if<SpriteCmd>(cmd)) {
            pictures_.frame(sp->sprite, frame_index(*sp));
        } else if (const auto* t = std::get_if<TextCmd>(cmd)) {
            text_.find(*t);
        }
    }
}

bool Painter::draw(const DrawList& list) {
    follow_output_scale();
    if (pacing_ == Pacing::in_spare_time) {
        wanted_ = list;  // element-wise: the strings keep their storage
    }
    // A window left alone on a still screen costs nothing but what it prepares ahead.
    if (!stale_ && shows_the_same(list, last_)) {
        if (pacing_ == Pacing::paced) {
            prepare_texts_ahead(list);
            pictures_.decode_one();
        }
        return false;
    }
    if (pacing_ == Pacing::paced) {
        // A frame whose pictures or texts are not all there waits a little, showing the last
        // one, rather than flash without them; the steps go on meanwhile. Once held that long,
        // frames go on without what is missing until it is all there.
        if (prepare(list)) {
            held_ = 0;
        } else if (held_ < kHoldFrames) {
            ++held_;
            pictures_.decode_one();
            return false;
        }
    } else if (pacing_ == Pacing::in_spare_time) {
        if (all_there(list)) {
            held_ = 0;
        } else if (frame_ == 0 || held_ < kSpareHoldFrames) {
            ++held_;
            return false;
        }
    }
    missing_ = false;
    if (!stale_ && find_damage(list)) {
        draw_damage();
    } else {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const DrawCmd& cmd : list.cmds) {
            draw_cmd(cmd, nullptr);
        }
    }
    text_.end_frame();
    pictures_.end_frame();
    // Decoding ahead starts after the first frame: nothing stands between the start and it.
    if (pacing_ == Pacing::paced && frame_ > 0) {
        pictures_.decode_one();
    }
    ++frame_;
    last_ = list;  // element-wise, so the strings keep their storage from frame to frame
    stale_ = missing_;
    return true;
}

}  // namespace ht
