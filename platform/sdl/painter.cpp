// Painter: sprites by frame (each picture decoded when first drawn, one texture a frame, clear
// frames known at load and never drawn), texts as cached composed textures, particles, the
// banner overlay.
#include "platform/sdl/painter.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

#include "platform/services/storage.hpp"

namespace ht {

namespace {

constexpr double kLogicalWidth = 800;  // px, the game's drawing surface
constexpr double kLogicalHeight = 480;
// Sheets up to this many bytes of texels keep every frame once decoded; a larger sheet (a set
// of full-screen backgrounds shown one at a time) keeps only the frames drawn.
constexpr std::size_t kWholeSheetBytes = std::size_t{8} << 20;
// Frames not drawn for this long give their texels back; drawn again, they are decoded again.
constexpr std::uint64_t kForgetFrameAfter = 600;  // frames
constexpr std::uint64_t kForgetSweepEvery = 30;   // frames
constexpr int kLookAhead = 3;                     // frames of a strip decoded ahead
constexpr int kHoldFrames = 4;                    // frames a new picture may keep the last one up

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

// Alpha of every pixel of a region of an ARGB8888 surface: none visible, all opaque, or mixed.
struct Coverage {
    bool clear = true;
    bool opaque = true;
};

Coverage coverage(const SDL_Surface* s, const SDL_Rect& r) {
    Coverage c;
    for (int y = r.y; y < r.y + r.h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = r.x; x < r.x + r.w; ++x) {
            const std::uint32_t a = row[x] >> 24;
            c.clear = c.clear && a == 0;
            c.opaque = c.opaque && a == 255;
        }
        if (!c.clear && !c.opaque) {
            break;
        }
    }
    return c;
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites,
                 bool background_decoding)
    : renderer_(renderer),
      assets_(std::move(assets)),
      sprites_(sprites),
      pictures_(static_cast<std::size_t>(sprites.size())),
      text_(renderer, assets_ / "fonts",
            parse_font_manifest(
                read_whole_file(assets_ / "fonts" / "fonts.json", Storage::kMaxReadBytes)
                    .value_or(std::string())),
            [this](const std::string& what) { warn_once(what); }),
      loader_(background_decoding ? std::make_unique<PictureLoader>() : nullptr) {}

Painter::~Painter() {
    if (spark_ != nullptr) {
        SDL_DestroyTexture(spark_);
    }
    for (Picture& p : pictures_) {
        for (Frame& f : p.frames) {
            if (f.texture != nullptr) {
                SDL_DestroyTexture(f.texture);
            }
        }
    }
    for (auto& [file, t] : banners_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
}

std::size_t Painter::texture_bytes() const {
    std::size_t n = text_.bytes();
    for (std::size_t id = 0; id < pictures_.size(); ++id) {
        const SpriteInfo& s = sprites_.at(static_cast<int>(id));
        for (const Frame& f : pictures_[id].frames) {
            if (f.texture != nullptr) {
                n += static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
            }
        }
    }
    return n;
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

void Painter::upload_frame(Frame& frame, SDL_Surface* file, const SDL_Rect& r,
                           const std::string& path) {
    frame.loaded = true;
    frame.used = frame_;
    if (r.x + r.w > file->w || r.y + r.h > file->h) {
        warn_once("picture " + path + " is smaller than its frame plan");
        return;
    }
    // One frame at a time in the blitter's fastest format: a sheet is never copied whole.
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (part == nullptr) {
        return;
    }
    SDL_SetSurfaceBlendMode(file, SDL_BLENDMODE_NONE);
    SDL_Rect from = r;
    SDL_BlitSurface(file, &from, part, nullptr);
    const Coverage c = coverage(part, SDL_Rect{0, 0, r.w, r.h});
    if (!c.clear) {  // a clear frame has nothing to draw, ever
        frame.texture = SDL_CreateTextureFromSurface(renderer_, part);
    }
    SDL_FreeSurface(part);
    if (frame.texture != nullptr) {
        frame.opaque = c.opaque;
        SDL_SetTextureBlendMode(frame.texture, SDL_BLENDMODE_BLEND);
    }
}

std::string Painter::picture_path(int id, int frame) const {
    return (assets_ / "sprites" / sprites_.at(id).file_of(frame)).string();
}

void Painter::take_file(int id, int wanted, SDL_Surface* file, const std::string& error) {
    const SpriteInfo& s = sprites_.at(id);
    Picture& pic = pictures_[static_cast<std::size_t>(id)];
    const std::string path = picture_path(id, wanted);
    if (file == nullptr) {
        warn_once("cannot load picture " + path + ": " + error);
        if (s.frame_files.empty()) {
            pic.failed = true;
        } else {
            pic.frames[static_cast<std::size_t>(wanted)].loaded = true;
        }
        return;
    }
    if (!s.frame_files.empty()) {
        upload_frame(pic.frames[static_cast<std::size_t>(wanted)], file,
                     SDL_Rect{0, 0, s.width, s.height}, path);
        SDL_FreeSurface(file);
        return;
    }
    for (int f = 0; f < s.frames; ++f) {
        Frame& frame = pic.frames[static_cast<std::size_t>(f)];
        if (!frame.loaded && (f == wanted || keeps_whole_sheet(s))) {
            upload_frame(frame, file, SDL_Rect{s.frame_x(f), s.frame_y(f), s.width, s.height},
                         path);
        }
    }
    SDL_FreeSurface(file);
}

bool Painter::keeps_whole_sheet(const SpriteInfo& s) {
    return s.frame_files.empty() && static_cast<std::size_t>(s.width) *
                                            static_cast<std::size_t>(s.height) *
                                            static_cast<std::size_t>(s.frames) * 4 <=
                                        kWholeSheetBytes;
}

const Painter::Frame* Painter::sprite_frame(int id, int frame) {
    Picture& pic = pictures_[static_cast<std::size_t>(id)];
    if (pic.failed) {
        return nullptr;
    }
    const SpriteInfo& s = sprites_.at(id);
    if (pic.frames.empty()) {
        pic.frames.resize(static_cast<std::size_t>(s.frames));
    }
    if (loader_ != nullptr && !s.frame_files.empty() && frame != pic.last_drawn) {
        // A strip that plays goes forwards: its next frames decode while this one shows. A
        // picture first seen (a background) may be about to play: its next frame only.
        const bool playing = pic.last_drawn >= 0 && frame == (pic.last_drawn + 1) % s.frames;
        for (int k = 1; k <= (playing ? kLookAhead : 1); ++k) {
            const int next = (frame + k) % s.frames;
            if (!pic.frames[static_cast<std::size_t>(next)].loaded) {
                loader_->request(picture_path(id, next));
            }
        }
        pic.last_drawn = frame;
    }
    Frame& f = pic.frames[static_cast<std::size_t>(frame)];
    if (!f.loaded) {
        const std::string path = picture_path(id, frame);
        if (loader_ == nullptr || (frame_ == 0 && !first_picture_loaded_)) {
            // Screenshots wait for what they show; the first frame waits for its backmost
            // picture (the background) and shows at once, the rest follows in a few frames.
            first_picture_loaded_ = true;
            SDL_Surface* file = IMG_Load(path.c_str());
            take_file(id, frame, file, file == nullptr ? IMG_GetError() : "");
        } else {
            PictureLoader::Result r = loader_->take(path);
            if (!r.ready) {
                loader_->request(path);
                missing_ = true;  // drawn without it; drawn again once it is there
                return nullptr;
            }
            take_file(id, frame, r.surface, r.error);
        }
        if (pic.failed) {
            return nullptr;
        }
    }
    f.used = frame_;
    return &f;
}

bool Painter::pictures_ready(const DrawList& list) {
    bool ready = true;
    for (const DrawCmd& cmd : list.cmds) {
        const auto* sp = std::get_if<SpriteCmd>(&cmd);
        if (sp == nullptr || !visible(cmd)) {
            continue;
        }
        const auto before = missing_;
        // A frame whose pictures are still decoding waits a little, showing the last one, rather
        // than flash without them; the steps go on meanwhile.
        if (loader_ != nullptr && !pictures_ready(list) && frame_ > 0 && held_ < kHoldFrames) {
            ++held_;
            stale_ = true;
            return false;
        }
        held_ = 0;
        missing_ = false;
        sprite_frame(sp->sprite, frame_index(*sp));  // requests or takes what it needs
        ready = ready && !missing_;
        missing_ = before;
    }
    return ready;
}

void Painter::forget_unused_frames() {
    for (Picture& p : pictures_) {
        for (Frame& f : p.frames) {
            if (f.loaded && frame_ - f.used > kForgetFrameAfter) {
                if (f.texture != nullptr) {
                    SDL_DestroyTexture(f.texture);
                }
                f = Frame{};
            }
        }
    }
}

SDL_Texture* Painter::banner_texture(const std::string& file) {
    for (const auto& [name, t] : banners_) {
        if (name == file) {
            return t;
        }
    }
    const auto path = (assets_ / "ads" / file).string();
    SDL_Texture* tex = IMG_LoadTexture(renderer_, path.c_str());
    if (tex == nullptr) {
        warn_once("cannot load picture " + path + ": " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    banners_.emplace_back(file, tex);
    return tex;
}

void Painter::gradient_quad(const SDL_FRect& dst, const Gradient& colors, double alpha) {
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
        const Picture& pic = pictures_[static_cast<std::size_t>(sp->sprite)];
        if (pic.frames.empty()) {
            return !pic.failed;
        }
        const Frame& f = pic.frames[static_cast<std::size_t>(frame_index(*sp))];
        return !f.loaded || f.texture != nullptr;
    }
    if (const auto* t = std::get_if<TextCmd>(&cmd)) {
        return !t->outline_copy && to_byte(t->alpha) != 0 && !t->text.empty();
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
    const Frame* f = sprite_frame(cmd.sprite, frame_index(cmd));
    if (f == nullptr || f->texture == nullptr) {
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
    if (cmd.outline_copy || alpha == 0) {
        return;
    }
    const TextCache::Entry* t = text_.get(cmd);
    if (t == nullptr) {
        return;
    }
    const double scale = text_.scale();
    const double pad = t->pad / scale;
    const double w = t->w / scale;
    const double h = t->h / scale;
    const double fill_left = cmd.align == Align::center ? cmd.x - (w - 2 * pad) / 2.0 : cmd.x;
    // Whole pixels, as the triangle rasteriser placed text, so the glyphs land where they did.
    const SDL_FRect dst{static_cast<float>(std::round(fill_left) - pad),
                        static_cast<float>(std::round(cmd.y) - pad), static_cast<float>(w),
                        static_cast<float>(h)};
    if (!on_surface(dst)) {
        return;
    }
    SDL_SetTextureAlphaMod(t->texture, alpha);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
}

SDL_Texture* Painter::spark_texture() {
    if (spark_ != nullptr) {
        return spark_;
    }
    constexpr int kSize = 32;  // px; drawn smaller or larger as each spark needs
    SDL_Surface* dot =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (dot == nullptr) {
        return nullptr;
    }
    auto* pixels = static_cast<Uint32*>(dot->pixels);
    const int pitch = dot->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Round, bright in the middle, soft at the rim.
            const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
            const double t = std::clamp(1.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            const auto a = static_cast<Uint32>(std::lround(255 * std::min(1.0, t * 1.6)));
            pixels[y * pitch + x] = (a << 24) | 0xffffffu;
        }
    }
    spark_ = SDL_CreateTextureFromSurface(renderer_, dot);
    SDL_FreeSurface(dot);
    if (spark_ != nullptr) {
        SDL_SetTextureBlendMode(spark_, SDL_BLENDMODE_BLEND);
    }
    return spark_;
}

void Painter::draw_particles(const ParticlesCmd& cmd) {
    SDL_Texture* dot = spark_texture();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const Particle& p : cmd.particles) {
        const Uint8 alpha = to_byte(p.alpha);
        if (alpha == 0) {
            continue;
        }
        const auto half = static_cast<float>(p.size / 2);
        const SDL_FRect r{static_cast<float>(p.x) - half, static_cast<float>(p.y) - half,
                          static_cast<float>(p.size), static_cast<float>(p.size)};
        if (dot != nullptr) {
            SDL_SetTextureColorMod(dot, p.color.r, p.color.g, p.color.b);
            SDL_SetTextureAlphaMod(dot, alpha);
            SDL_RenderCopyF(renderer_, dot, nullptr, &r);
        } else {
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, alpha);
            SDL_RenderFillRectF(renderer_, &r);
        }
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
    SDL_Texture* tex = cmd.image.empty() ? nullptr : banner_texture(cmd.image);
    if (tex != nullptr) {
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        return;
    }
    gradient_quad(dst, solid(Rgb{40, 0, 0}), 1.0);
}

bool Painter::draw(const DrawList& list) {
    follow_output_scale();
    // A window left alone on a still screen costs nothing.
    if (!stale_ && shows_the_same(list, last_)) {
        return false;
    }
    missing_ = false;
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
                    draw_rect(c);
                } else {
                    draw_banner(c);
                }
            },
            cmd);
    }
    text_.end_frame();
    if (++frame_ % kForgetSweepEvery == 0) {
        forget_unused_frames();
    }
    last_ = list;  // element-wise, so the strings keep their storage from frame to frame
    stale_ = missing_;
    return true;
}

}  // namespace ht
