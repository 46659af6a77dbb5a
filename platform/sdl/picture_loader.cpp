// Picture loader: one worker thread over SDL_image, first come first served.
#include "platform/sdl/picture_loader.hpp"

#include <SDL_image.h>

namespace ht {

PictureLoader::PictureLoader() : worker_([this] { work(); }) {}

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    for (auto& [path, r] : done_) {
        SDL_FreeSurface(r.surface);
    }
}

void PictureLoader::request(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (pending_.count(path) != 0 || done_.count(path) != 0) {
            return;
        }
        pending_.insert(path);
        queue_.push_back(path);
    }
    wake_.notify_one();
}

PictureLoader::Result PictureLoader::take(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto it = done_.find(path);
    if (it == done_.end()) {
        return {};
    }
    Result r = std::move(it->second);
    done_.erase(it);
    return r;
}

PictureLoader::Result PictureLoader::wait_take(const std::string& path) {
    request(path);
    std::unique_lock lock(mutex_);
    decoded_.wait(lock, [&] { return done_.count(path) != 0; });
    const auto it = done_.find(path);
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
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        Result r;
        r.ready = true;
        r.surface = IMG_Load(path.c_str());
        if (r.surface == nullptr) {
            r.error = IMG_GetError();
        }
        lock.lock();
        pending_.erase(path);
        done_[path] = std::move(r);
        decoded_.notify_all();
    }
}

}  // namespace ht
