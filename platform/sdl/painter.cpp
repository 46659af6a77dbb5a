// Painter: the draw dispatch over the picture and text caches, the redraw of what the frame diff
// found changed, and the pacing of a window's frames (what holds the last frame up, what is
// composed ahead).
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

SDL_Color with_alpha(Rgb c, double alpha) {
    return SDL_Color{c.r, c.g, c.b, to_byte(alpha)};
}

bool on_surface(const SDL_FRect& r) {
    return ht::on_surface(FloatBox{r.x, r.y, r.w, r.h});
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
    // An accelerated renderer's back buffer is undefined after a present; SDL's software
    // renderer draws into the window's own surface (or ours), which keeps every pixel.
    SDL_RendererInfo info;
    keeps_pixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Painter::~Painter() {
    if (black_ != nullptr) {
        SDL_DestroyTexture(black_);
    }
}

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

bool Painter::take_or_ask(const DrawList& list, int text_budget) {
    bool ready = true;
    int budget = text_budget;
    for (const DrawCmd& cmd : list.cmds) {
        if (!diff_.visible(cmd)) {
            continue;
        }
        if (const auto* sp = std::get_if<SpriteCmd>(&cmd)) {
            const int f = diff_.frame_index(*sp);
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
            if (const auto* sp = std::get_if<SpriteCmd>(&cmd);
                sp != nullptr && diff_.visible(cmd)) {
                pictures_.wait(sp->sprite, diff_.frame_index(*sp));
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
        if (t != nullptr && diff_.visible(cmd) && !text_.has(*t)) {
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
    const bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= kLogicalWidth &&
                        dst.y + dst.h <= kLogicalHeight;
    if (colors == solid(colors[0]) && colors[0] == kBlack && alpha < 1 && inside &&
        dst.w * dst.h > 20000 && keeps_pixels_ && output_w_ == kSurfaceWidth &&
        output_h_ == kSurfaceHeight) {
        // A large dark panel: the software renderer blends a whole picture of one opacity
        // several times faster than it fills a blended rectangle, pixel by pixel.
        if (black_ == nullptr) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSurfaceWidth, kSurfaceHeight, 32,
                                                            SDL_PIXELFORMAT_RGB888);
            if (s != nullptr) {
                SDL_FillRect(s, nullptr, 0);
                black_ = SDL_CreateTextureFromSurface(renderer_, s);
                SDL_FreeSurface(s);
            }
        }
        if (black_ != nullptr) {
            const SDL_Rect r{
                static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
            SDL_SetTextureBlendMode(black_, SDL_BLENDMODE_BLEND);
            SDL_SetTextureAlphaMod(black_, to_byte(alpha));
            SDL_RenderCopy(renderer_, black_, &r, &r);
            return;
        }
    }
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
    const FloatBox b = diff_.sprite_box(cmd);
    return SDL_FRect{b.x, b.y, b.w, b.h};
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
    const PictureCache::Frame* f = pictures_.frame(cmd.sprite, diff_.frame_index(cmd));
    if (f == nullptr) {
        missing_ = missing_ || pictures_.may_show(cmd.sprite, diff_.frame_index(cmd));
        return;
    }
    if (f->texture == nullptr) {
        return;
    }
    const Uint8 glow = to_byte(cmd.glow * cmd.alpha);
    const Uint8 shade = to_byte(cmd.shade);
    SDL_SetTextureAlphaMod(f->texture, alpha);
    SDL_SetTextureColorMod(f->texture, shade, shade, shade);
    if (f->opaque || glow > 0 || !draw_by_rows(*f, dst, alpha == 255 && shade == 255)) {
        // An opaque frame at full opacity is a plain copy, no blending.
        SDL_SetTextureBlendMode(
            f->texture, f->opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopyF(renderer_, f->texture, nullptr, &dst);
    }
    if (glow > 0) {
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

Painter::Cover Painter::find_cover(const std::vector<const DrawCmd*>& cmds) {
    // The last full-width picture drawn whole whose opaque rows reach the top or the bottom
    // edge: nothing drawn before it shows under those rows.
    for (std::size_t k = cmds.size(); k-- > 0;) {
        const auto* sp = std::get_if<SpriteCmd>(cmds[k]);
        if (sp == nullptr || sp->sprite < 0 || sp->sprite >= sprites_.size() ||
            to_byte(sp->alpha) != 255 || to_byte(sp->shade) != 255 || sp->glow > 0) {
            continue;
        }
        const SDL_FRect dst = sprite_box(*sp);
        if (dst.x > 0 || dst.x + dst.w < static_cast<float>(kLogicalWidth) || dst.y > 0 ||
            dst.y + dst.h < static_cast<float>(kLogicalHeight)) {
            continue;
        }
        const PictureCache::Frame* f = pictures_.frame(sp->sprite, diff_.frame_index(*sp));
        int h = 0;
        if (f == nullptr || f->texture == nullptr ||
            SDL_QueryTexture(f->texture, nullptr, nullptr, nullptr, &h) != 0 || h <= 0) {
            continue;
        }
        const RowBands& b = f->rows;
        const float to_dst = dst.h / static_cast<float>(h);
        // Whole logical rows only, inside the opaque band.
        const int top =
            static_cast<int>(std::ceil(dst.y + static_cast<float>(b.opaque_from) * to_dst));
        const int bottom =
            static_cast<int>(std::floor(dst.y + static_cast<float>(b.opaque_to) * to_dst));
        const int height = static_cast<int>(kLogicalHeight),
                  width = static_cast<int>(kLogicalWidth);
        if (bottom - top <= 0) {
            return {};
        }
        if (top <= 0 && bottom >= height) {
            return {k, SDL_Rect{0, 0, 0, 0}};
        }
        if (top <= 0) {
            return {k, SDL_Rect{0, bottom, width, height - bottom}};
        }
        if (bottom >= height) {
            return {k, SDL_Rect{0, 0, width, top}};
        }
        return {};
    }
    return {};
}

bool Painter::draw_by_rows(const PictureCache::Frame& f, const SDL_FRect& dst, bool plain) {
    // Worth it only for a frame with clear or opaque rows to spare (a wipe's).
    const RowBands& b = f.rows;
    int w = 0, h = 0;
    if (SDL_QueryTexture(f.texture, nullptr, nullptr, &w, &h) != 0 || h <= 0) {
        return false;
    }
    const int spared =
        (b.visible_from + (h - b.visible_to)) + (plain ? b.opaque_to - b.opaque_from : 0);
    if (spared * 4 < h) {
        return false;
    }
    const float to_dst = dst.h / static_cast<float>(h);
    const auto copy = [&](int from, int to, SDL_BlendMode mode) {
        if (to <= from) {
            return;
        }
        const SDL_Rect src{0, from, w, to - from};
        const SDL_FRect out{dst.x, dst.y + static_cast<float>(from) * to_dst, dst.w,
                            static_cast<float>(to - from) * to_dst};
        SDL_SetTextureBlendMode(f.texture, mode);
        SDL_RenderCopyF(renderer_, f.texture, &src, &out);
    };
    // Clear rows draw nothing; opaque rows at full opacity are a plain copy.
    copy(b.visible_from, b.opaque_from, SDL_BLENDMODE_BLEND);
    copy(b.opaque_from, b.opaque_to, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    copy(b.opaque_to, b.visible_to, SDL_BLENDMODE_BLEND);
    return true;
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

bool Painter::may_show(int sprite, int frame) const {
    return pictures_.may_show(sprite, frame);
}

std::optional<PixelBox> Painter::text_box(const TextCmd& cmd) {
    const TextCache::Entry* e = text_.find(cmd);
    if (e == nullptr) {
        return std::nullopt;
    }
    const double scale = text_.scale();
    const double left = cmd.align == Align::center ? cmd.x - e->fill_w / scale / 2.0 : cmd.x;
    return touched_pixels(std::round(left) - e->left / scale, std::round(cmd.y) - e->top / scale,
                          e->w / scale, e->h / scale);
}

bool Painter::find_damage(const DrawList& list) {
    if (!keeps_pixels_ || output_w_ != FrameDiff::kWidth || output_h_ != FrameDiff::kHeight) {
        return false;
    }
    return diff_.find(last_, list);
}

void Painter::draw_damage() {
    const std::vector<const DrawCmd*>& shown = diff_.shown();
    const std::vector<std::optional<PixelBox>>& boxes = diff_.shown_boxes();
    const Cover cover = find_cover(shown);
    for (const PixelBox& r : diff_.regions()) {
        const SDL_Rect clip{r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0};
        SDL_Rect under = clip;
        if (cover.at < shown.size() && SDL_IntersectRect(&clip, &cover.open, &under) == SDL_FALSE) {
            under = SDL_Rect{clip.x, clip.y, 0, 0};
        }
        // A clear ignores the clip: fill the region instead.
        SDL_RenderSetClipRect(renderer_, &clip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &under);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const bool covered = k < cover.at && cover.at < shown.size();
            if (covered && under.w == 0) {
                continue;
            }
            if (!boxes[k] || boxes[k]->overlaps(r)) {
                SDL_RenderSetClipRect(renderer_, covered ? &under : &clip);
                draw_cmd(*shown[k], &r);
            }
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // What no region redrew is still on screen: its pictures and texts stay in their caches.
    for (const DrawCmd* cmd : shown) {
        if (const auto* sp = std::get_if<SpriteCmd>(cmd)) {
            pictures_.frame(sp->sprite, diff_.frame_index(*sp));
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
    if (!stale_ && diff_.shows_the_same(list, last_)) {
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
        std::vector<const DrawCmd*> cmds;
        cmds.reserve(list.cmds.size());
        for (const DrawCmd& cmd : list.cmds) {
            cmds.push_back(&cmd);
        }
        const Cover cover = find_cover(cmds);
        for (std::size_t k = 0; k < cmds.size(); ++k) {
            const bool covered = k < cover.at && cover.at < cmds.size();
            if (covered) {
                if (cover.open.w <= 0 || cover.open.h <= 0) {
                    continue;  // wholly covered (an empty clip would clip nothing)
                }
                SDL_RenderSetClipRect(renderer_, &cover.open);
            }
            draw_cmd(*cmds[k], nullptr);
            if (covered) {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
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
