// Picture loader: one worker thread over SDL_image, first come first served; it also cuts a file
// into its frames, so the drawing thread only makes textures.
#include "platform/sdl/picture_loader.hpp"

#include <SDL_image.h>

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

}  // namespace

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
    SDL_SetSurfaceBlendMode(file, SDL_BLENDMODE_NONE);
    SDL_Rect from = r;
    SDL_BlitSurface(file, &from, part, nullptr);
    const Coverage c = opaque_file ? Coverage{false, true} : coverage(part);
    if (c.clear) {  // a clear frame has nothing to draw, ever
        SDL_FreeSurface(part);
        return out;
    }
    out.surface = part;
    out.opaque = c.opaque;
    return out;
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
