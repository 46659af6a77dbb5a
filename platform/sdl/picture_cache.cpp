// Picture cache: one texture a frame, clear frames known at load and never drawn, whole small
// sheets kept, large ones frame by frame; strips that play decode their next frames ahead.
#include "platform/sdl/picture_cache.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/runtime/web_trace.hpp"
#include "platform/sdl/sliced_decode.hpp"
#include "platform/sdl/spark_sprites.hpp"

namespace ht {

namespace {

// Sheets up to this many bytes of texels keep every frame once decoded; a larger sheet (a set
// of full-screen backgrounds shown one at a time) keeps only the frames drawn.
constexpr std::size_t kWholeSheetBytes = std::size_t{8} << 20;
// Frames not drawn for this long give their texels back; drawn again, they are decoded again.
constexpr std::uint64_t kForgetFrameAfter = 600;  // frames
constexpr std::uint64_t kForgetSweepEvery = 30;   // frames
constexpr int kLookAhead = 3;                     // frames of a strip decoded ahead
// One piece of a sliced decode: a few ms of a slow phone's time.
constexpr std::size_t kSliceBytes = 12 * 1024;  // of the file decoded
constexpr long kCutPixels = 48 * 1024;          // px cut into frames

}  // namespace

struct PictureCache::SliceJob {
    SliceJob(int i, int f, std::string path, std::vector<SDL_Rect> r)
        : id(i), frame(f), decode(std::move(path)), rects(std::move(r)) {}
    SliceJob(const SliceJob&) = delete;
    SliceJob& operator=(const SliceJob&) = delete;
    ~SliceJob() {
        SDL_FreeSurface(file);
        for (FramePart& p : result.parts) {
            SDL_FreeSurface(p.surface);
        }
    }
    int id, frame;
    SlicedDecode decode;
    std::vector<SDL_Rect> rects;
    SDL_Surface* file = nullptr;  // decoded, being cut
    bool opaque_file = false;
    std::size_t next = 0;  // the next rect to cut
    PictureLoader::Result result;
};

PictureCache::PictureCache(SDL_Renderer* renderer, std::filesystem::path assets,
                           const SpriteCatalog& sprites, Decoding decoding, Warn warn)
    : renderer_(renderer),
      assets_(std::move(assets)),
      sprites_(sprites),
      warn_(std::move(warn)),
      pictures_(static_cast<std::size_t>(sprites.size())),
      decoding_(decoding),
      loader_(decoding == Decoding::worker ? std::make_unique<PictureLoader>() : nullptr) {}

PictureCache::~PictureCache() {
    job_.reset();
    if (spark_ != nullptr) {
        SDL_DestroyTexture(spark_);
    }
    for (Picture& p : pictures_) {
        for (Frame& f : p.frames) {
            if (f.texture != nullptr) {
                SDL_DestroyTexture(f.texture);
            }
            SDL_FreeSurface(f.decoded);
        }
    }
    for (auto& [file, t] : banners_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
}

std::size_t PictureCache::bytes() const {
    std::size_t n = 0;
    for (std::size_t id = 0; id < pictures_.size(); ++id) {
        const SpriteInfo& s = sprites_.at(static_cast<int>(id));
        for (const Frame& f : pictures_[id].frames) {
            if (f.texture != nullptr || f.decoded != nullptr) {
                n += static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
            }
        }
    }
    return n;
}

void PictureCache::upload(Frame& f, int id) {
    // Only a picture stored smaller than drawn (a screen-wide wipe) is worth drawing by its rows;
    // any other has all its rows visible and none set apart as opaque.
    const int h = f.decoded->h;
    f.rows = f.opaque                    ? RowBands{0, 0, h, h}
             : sprites_.at(id).scale > 1 ? row_bands(f.decoded)
                                         : RowBands{0, h, h, h};
    f.texture = SDL_CreateTextureFromSurface(renderer_, f.decoded);
    SDL_FreeSurface(f.decoded);
    f.decoded = nullptr;
    if (f.texture != nullptr) {
        SDL_SetTextureBlendMode(f.texture, SDL_BLENDMODE_BLEND);
    }
}

std::string PictureCache::path_of(int id, int frame) const {
    return (assets_ / "sprites" / sprites_.at(id).file_of(frame)).string();
}

std::vector<int> PictureCache::frames_cut(int id, int wanted) const {
    const SpriteInfo& s = sprites_.at(id);
    if (!keeps_whole_sheet(s)) {
        return {wanted};
    }
    std::vector<int> all(static_cast<std::size_t>(s.frames));
    for (int f = 0; f < s.frames; ++f) {
        all[static_cast<std::size_t>(f)] = f;
    }
    return all;
}

std::vector<SDL_Rect> PictureCache::rects_of(int id, const std::vector<int>& frames) const {
    const SpriteInfo& s = sprites_.at(id);
    std::vector<SDL_Rect> rects;
    rects.reserve(frames.size());
    for (const int f : frames) {
        rects.push_back(SDL_Rect{s.frame_x(f), s.frame_y(f), s.width, s.height});
    }
    return rects;
}

std::string PictureCache::key_of(int id, int frame) const {
    // A whole sheet is cut once for all its frames; a large one frame by frame.
    const SpriteInfo& s = sprites_.at(id);
    std::string key = path_of(id, frame);
    if (s.frame_files.empty() && !keeps_whole_sheet(s)) {
        key += '#';
        key += std::to_string(frame);
    }
    return key;
}

void PictureCache::take(int id, int wanted, PictureLoader::Result r) {
    const SpriteInfo& s = sprites_.at(id);
    Picture& pic = picture(id);
    const std::string path = path_of(id, wanted);
    if (r.parts.empty()) {
        SDL_FreeSurface(r.surface);
        warn_("cannot load picture " + path + ": " + r.error);
        if (s.frame_files.empty()) {
            pic.failed = true;
        } else {
            pic.frames[static_cast<std::size_t>(wanted)].loaded = true;
        }
        return;
    }
    const std::vector<int> frames = frames_cut(id, wanted);
    for (std::size_t i = 0; i < frames.size() && i < r.parts.size(); ++i) {
        Frame& f = pic.frames[static_cast<std::size_t>(frames[i])];
        FramePart& part = r.parts[i];
        if (f.loaded) {
            SDL_FreeSurface(part.surface);
            continue;
        }
        if (!part.fits) {
            warn_("picture " + path + " is smaller than its frame plan");
        }
        f.loaded = true;
        f.used = frame_;
        f.decoded = part.surface;
        f.opaque = part.opaque;
    }
}

bool PictureCache::keeps_whole_sheet(const SpriteInfo& s) {
    return s.frame_files.empty() && static_cast<std::size_t>(s.width) *
                                            static_cast<std::size_t>(s.height) *
                                            static_cast<std::size_t>(s.frames) * 4 <=
                                        kWholeSheetBytes;
}

PictureCache::Picture& PictureCache::picture(int id) {
    Picture& pic = pictures_[static_cast<std::size_t>(id)];
    if (pic.frames.empty()) {
        pic.frames.resize(static_cast<std::size_t>(sprites_.at(id).frames));
    }
    return pic;
}

void PictureCache::decode_now(int id, int frame) {
    const TraceSpan span("decode");
    const std::string path = path_of(id, frame);
    PictureLoader::Result r;
    r.ready = true;
    if (SDL_Surface* file = IMG_Load(path.c_str())) {
        r.parts = cut_frames(file, rects_of(id, frames_cut(id, frame)));
    } else {
        r.error = IMG_GetError();
    }
    take(id, frame, std::move(r));
}

const PictureCache::Frame* PictureCache::frame(int id, int frame) {
    if (id < 0 || id >= static_cast<int>(pictures_.size())) {
        return nullptr;
    }
    Picture& pic = picture(id);
    if (pic.failed) {
        return nullptr;
    }
    const SpriteInfo& s = sprites_.at(id);
    if (decoding_ != Decoding::now && !s.frame_files.empty() && frame != pic.last_drawn) {
        // A strip that plays goes forwards: its next frames decode while this one shows. A
        // picture first seen (a background) may be about to play: its next frame only.
        const bool playing = pic.last_drawn >= 0 && frame == (pic.last_drawn + 1) % s.frames;
        for (int k = 1; k <= (playing ? kLookAhead : 1); ++k) {
            const int next = (frame + k) % s.frames;
            prefetch(id, next);
        }
        pic.last_drawn = frame;
    }
    Frame& f = pic.frames[static_cast<std::size_t>(frame)];
    if (!f.loaded) {
        if (decoding_ == Decoding::now) {
            decode_now(id, frame);
        } else if (decoding_ == Decoding::one_per_frame || decoding_ == Decoding::in_slices) {
            // Needed now: ahead of the frames only asked for ahead.
            std::erase(asked_, std::pair{id, frame});
            asked_.emplace_front(id, frame);
            return nullptr;
        } else {
            const std::string key = key_of(id, frame);
            PictureLoader::Result r = loader_->take(key);
            if (!r.ready) {
                loader_->request(key, path_of(id, frame), rects_of(id, frames_cut(id, frame)));
                return nullptr;
            }
            take(id, frame, std::move(r));
        }
        if (pic.failed) {
            return nullptr;
        }
    }
    if (f.decoded != nullptr) {
        upload(f, id);  // only the frames drawn become textures, one by one as they are
    }
    f.used = frame_;
    return &f;
}

bool PictureCache::may_show(int id, int frame) const {
    if (id < 0 || id >= static_cast<int>(pictures_.size())) {
        return false;
    }
    const Picture& pic = pictures_[static_cast<std::size_t>(id)];
    if (pic.frames.empty()) {
        return !pic.failed;
    }
    const Frame& f = pic.frames[static_cast<std::size_t>(frame)];
    return !pic.failed && (!f.loaded || f.texture != nullptr || f.decoded != nullptr);
}

void PictureCache::wait(int id, int frame) {
    if (id < 0 || id >= static_cast<int>(pictures_.size())) {
        return;
    }
    Picture& pic = picture(id);
    const int n = sprites_.at(id).frames;
    frame = ((frame % n) + n) % n;
    if (pic.failed || pic.frames[static_cast<std::size_t>(frame)].loaded) {
        return;
    }
    if (loader_ == nullptr) {
        decode_now(id, frame);
    } else {
        take(id, frame,
             loader_->wait_take(key_of(id, frame), path_of(id, frame),
                                rects_of(id, frames_cut(id, frame))));
    }
}

void PictureCache::prefetch(int id, int frame) {
    if (id < 0 || id >= static_cast<int>(pictures_.size())) {
        return;
    }
    Picture& pic = picture(id);
    const int n = sprites_.at(id).frames;
    frame = ((frame % n) + n) % n;
    if (pic.failed || pic.frames[static_cast<std::size_t>(frame)].loaded) {
        return;
    }
    if (loader_ != nullptr) {
        loader_->request(key_of(id, frame), path_of(id, frame),
                         rects_of(id, frames_cut(id, frame)));
    } else if ((decoding_ == Decoding::one_per_frame || decoding_ == Decoding::in_slices) &&
               std::find(asked_.begin(), asked_.end(), std::pair{id, frame}) == asked_.end()) {
        asked_.emplace_back(id, frame);
    }
}

SDL_Texture* PictureCache::banner(const std::string& file) {
    for (const auto& [name, t] : banners_) {
        if (name == file) {
            return t;
        }
    }
    const auto path = (assets_ / "ads" / file).string();
    SDL_Texture* tex = IMG_LoadTexture(renderer_, path.c_str());
    if (tex == nullptr) {
        warn_("cannot load picture " + path + ": " + IMG_GetError());
    } else {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    }
    banners_.emplace_back(file, tex);
    return tex;
}

SDL_Texture* PictureCache::spark() {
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
            const double dx = (x + 0.5) / kSize * 2 - 1, dy = (y + 0.5) / kSize * 2 - 1;
            const auto a = static_cast<Uint32>(std::lround(255 * spark_dot(dx, dy)));
            pixels[y * pitch + x] = (a << 24) | 0xffffffu;
        }
    }
    spark_ = SDL_CreateTextureFromSurface(renderer_, dot);
    SDL_FreeSurface(dot);
    if (spark_ != nullptr) {
        SDL_SetTextureBlendMode(spark_, SDL_BLENDMODE_BLEND);
        // A spark is a few pixels across: a nearest copy looks the same, and the software
        // renderer blends it straight, where a smoothed one goes through a new surface each.
        SDL_SetTextureScaleMode(spark_, SDL_ScaleModeNearest);
    }
    return spark_;
}

void PictureCache::forget_unused_frames() {
    for (Picture& p : pictures_) {
        for (Frame& f : p.frames) {
            if (f.loaded && frame_ - f.used > kForgetFrameAfter) {
                if (f.texture != nullptr) {
                    SDL_DestroyTexture(f.texture);
                }
                SDL_FreeSurface(f.decoded);
                f = Frame{};
            }
        }
    }
}

void PictureCache::decode_one() {
    // What a shown frame needs comes first, then what was asked for ahead.
    while (!asked_.empty()) {
        const auto [id, frame] = asked_.front();
        asked_.pop_front();
        if (!picture(id).failed && !picture(id).frames[static_cast<std::size_t>(frame)].loaded) {
            decode_now(id, frame);
            return;
        }
    }
}

bool PictureCache::decode_slice() {
    const TraceSpan span("decode");
    while (job_ == nullptr && !asked_.empty()) {
        const auto [id, frame] = asked_.front();
        asked_.pop_front();
        if (!picture(id).failed && !picture(id).frames[static_cast<std::size_t>(frame)].loaded) {
            job_ = std::make_unique<SliceJob>(id, frame, path_of(id, frame),
                                              rects_of(id, frames_cut(id, frame)));
        }
    }
    if (job_ == nullptr) {
        return false;
    }
    SliceJob& j = *job_;
    if (j.file == nullptr) {
        if (!j.decode.advance(kSliceBytes)) {
            return true;
        }
        j.file = j.decode.take();
        if (j.file == nullptr) {
            PictureLoader::Result r;
            r.ready = true;
            r.error = j.decode.error();
            take(j.id, j.frame, std::move(r));
            job_.reset();
            return true;
        }
        j.opaque_file = opaque_format(j.file);
        j.result.ready = true;
        j.result.parts.resize(j.rects.size());
        return true;
    }
    for (long px = 0; j.next < j.rects.size() && px < kCutPixels; ++j.next) {
        const SDL_Rect& r = j.rects[j.next];
        j.result.parts[j.next] = cut_frame(j.file, r, j.opaque_file);
        px += static_cast<long>(r.w) * r.h;
    }
    if (j.next == j.rects.size()) {
        const int id = j.id, wanted = j.frame;
        take(id, wanted, std::move(j.result));
        job_.reset();
        // The frame asked for becomes a texture here, not in the frame that draws it.
        Frame& f = picture(id).frames[static_cast<std::size_t>(wanted)];
        if (f.decoded != nullptr) {
            upload(f, id);
        }
    }
    return true;
}

void PictureCache::end_frame() {
    if (++frame_ % kForgetSweepEvery == 0) {
        forget_unused_frames();
    }
}

}  // namespace ht
