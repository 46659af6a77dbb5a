// Picture loader: one worker thread over SDL_image, first come first served; it also cuts a file
// into its frames, so the drawing thread only makes textures.
#include "platform/sdl/picture_loader.hpp"

#include <SDL_image.h>

#include <cstdint>
#include <vector>

namespace ht {

namespace {

// Alpha of every pixel of an ARGB8888 surface: none visible, all opaque, or mixed.
struct Coverage {
    bool clear = true;
    bool opaque = true;
};

Coverage coverage(const SDL_Surface* s) {
    Coverage c;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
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

// One row of a 32-bit frame into ARGB8888, its alphas ANDed and ORed on the way. Kept simple
// so the compiler turns it into vector code.
template <bool kSwapRedBlue>
void copy_row(const std::uint32_t* __restrict from, std::uint32_t* __restrict to, int n,
              std::uint32_t& all_and, std::uint32_t& all_or) {
    std::uint32_t a = all_and, o = all_or;
    for (int x = 0; x < n; ++x) {
        const std::uint32_t p = from[x];
        to[x] = kSwapRedBlue ? (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16) : p;
        a &= p;
        o |= p;
    }
    all_and = a;
    all_or = o;
}

// Copies a frame of a 32-bit file (SDL_image gives RGBA byte order, ABGR8888, or ARGB8888) into
// an ARGB8888 surface, noting its coverage on the way: one pass over the pixels instead of a
// general blit and a second look.
Coverage copy_32bit(const SDL_Surface* file, const SDL_Rect& r, SDL_Surface* part) {
    const bool swap = file->format->format == SDL_PIXELFORMAT_ABGR8888;
    std::uint32_t all_and = 0xffffffffu, all_or = 0;
    for (int y = 0; y < r.h; ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(
                               static_cast<const std::uint8_t*>(file->pixels) +
                               static_cast<std::ptrdiff_t>(r.y + y) * file->pitch) +
                           r.x;
        auto* to = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(part->pixels) +
                                                    static_cast<std::ptrdiff_t>(y) * part->pitch);
        if (swap) {
            copy_row<true>(from, to, r.w, all_and, all_or);
        } else {
            copy_row<false>(from, to, r.w, all_and, all_or);
        }
    }
    return Coverage{(all_or >> 24) == 0, (all_and >> 24) == 0xffu};
}

bool is_32bit_with_alpha(const SDL_Surface* file) {
    const Uint32 f = file->format->format;
    return (f == SDL_PIXELFORMAT_ABGR8888 || f == SDL_PIXELFORMAT_ARGB8888) &&
           SDL_HasColorKey(const_cast<SDL_Surface*>(file)) == SDL_FALSE && !SDL_MUSTLOCK(file);
}

}  // namespace

RowBands row_bands(const SDL_Surface* s) {
    // Each row's alphas ANDed and ORed: all opaque, or all clear.
    std::vector<bool> opaque(static_cast<std::size_t>(s->h)), clear(static_cast<std::size_t>(s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * s->pitch);
        std::uint32_t all_and = 0xffffffffu, all_or = 0;
        for (int x = 0; x < s->w; ++x) {
            all_and &= row[x];
            all_or |= row[x];
        }
        opaque[static_cast<std::size_t>(y)] = (all_and >> 24) == 0xffu;
        clear[static_cast<std::size_t>(y)] = (all_or >> 24) == 0;
    }
    RowBands b;
    const auto row = [](int y) { return static_cast<std::size_t>(y); };
    while (b.visible_from < s->h && clear[row(b.visible_from)]) {
        ++b.visible_from;
    }
    b.visible_to = s->h;
    while (b.visible_to > b.visible_from && clear[row(b.visible_to - 1)]) {
        --b.visible_to;
    }
    // The longest run of opaque rows; none: an empty run at the end of the visible rows.
    b.opaque_from = b.opaque_to = b.visible_to;
    for (int y = b.visible_from; y < b.visible_to;) {
        if (!opaque[row(y)]) {
            ++y;
            continue;
        }
        int end = y;
        while (end < b.visible_to && opaque[row(end)]) {
            ++end;
        }
        if (end - y > b.opaque_to - b.opaque_from) {
            b.opaque_from = y;
            b.opaque_to = end;
        }
        y = end;
    }
    return b;
}

bool opaque_format(SDL_Surface* file) {
    // A file without an alpha channel is opaque throughout: no pixel needs looking at.
    return file->format->Amask == 0 && file->format->palette == nullptr &&
           SDL_HasColorKey(file) == SDL_FALSE;
}

FramePart cut_frame(SDL_Surface* file, const SDL_Rect& r, bool opaque_file) {
    FramePart out;
    if (r.x + r.w > file->w || r.y + r.h > file->h) {
        out.fits = false;
        return out;
    }
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, r.w, r.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (part == nullptr) {
        return out;
    }
    Coverage c;
    if (is_32bit_with_alpha(file)) {
        c = copy_32bit(file, r, part);
    } else {
        SDL_SetSurfaceBlendMode(file, SDL_BLENDMODE_NONE);
        SDL_Rect from = r;
        SDL_BlitSurface(file, &from, part, nullptr);
        c = opaque_file ? Coverage{false, true} : coverage(part);
    }
    if (c.clear) {  // a clear frame has nothing to draw, ever
        SDL_FreeSurface(part);
        return out;
    }
    out.surface = part;
    out.opaque = c.opaque;
    return out;
}

SDL_Surface* load_picture(const std::filesystem::path& file) {
    return IMG_Load(file.c_str());
}

std::vector<FramePart> cut_frames(SDL_Surface* file, const std::vector<SDL_Rect>& rects) {
    std::vector<FramePart> parts(rects.size());
    const bool opaque_file = opaque_format(file);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        parts[i] = cut_frame(file, rects[i], opaque_file);
    }
    SDL_FreeSurface(file);
    return parts;
}

PictureLoader::PictureLoader() : worker_([this] { work(); }) {}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    for (auto& [key, r] : done_) {
        SDL_FreeSurface(r.surface);
        for (FramePart& p : r.parts) {
            SDL_FreeSurface(p.surface);
        }
    }
}

void PictureLoader::request(const std::string& path) {
    request(path, path, {});
}

void PictureLoader::request(const std::string& key, const std::string& path,
                            std::vector<SDL_Rect> frames) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.count(key) != 0 || done_.count(key) != 0) {
            return;
        }
        pending_.insert(key);
        queue_.push_back(Job{key, path, std::move(frames)});
    }
    wake_.notify_one();
}

PictureLoader::Result PictureLoader::take(const std::string& key) {
    std::lock_guard lock(mutex_);
    const auto it = done_.find(key);
    if (it == done_.end()) {
        return {};
    }
    Result r = std::move(it->second);
    done_.erase(it);
    return r;
}

PictureLoader::Result PictureLoader::wait_take(const std::string& key, const std::string& path,
                                               std::vector<SDL_Rect> frames) {
    request(key, path, std::move(frames));
    std::unique_lock lock(mutex_);
    decoded_.wait(lock, [&] { return done_.count(key) != 0; });
    const auto it = done_.find(key);
    Result r = std::move(it->second);
    done_.erase(it);
    return r;
}

void PictureLoader::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) {
            // SDL keeps a failed decode's message per thread; this thread is not SDL's own,
            // so SDL would never free it.
            SDL_TLSCleanup();
            return;
        }
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Result r;
        r.ready = true;
        r.surface = IMG_Load(job.path.c_str());
        if (r.surface == nullptr) {
            r.error = IMG_GetError();
        } else if (!job.frames.empty()) {
            r.parts = cut_frames(r.surface, job.frames);
            r.surface = nullptr;
        }
        lock.lock();
        pending_.erase(job.key);
        done_[job.key] = std::move(r);
        decoded_.notify_all();
    }
}

}  // namespace ht
