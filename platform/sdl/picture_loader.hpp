// Decodes picture files on a worker thread, so a running game never waits on a decode; the
// painter turns what is ready into textures on its own thread.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

namespace ht {

class PictureLoader {
  public:
    PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;
    ~PictureLoader();

    // Queues a file for decoding; a file queued, decoding or decoded is not queued again.
    void request(const std::string& path);
    // The decoded picture, handed over to the caller (to free), or nullptr while not ready.
    // A file that failed to decode is handed over as failed.
    struct Result {
        bool ready = false;
        SDL_Surface* surface = nullptr;  // nullptr when ready: the file could not be decoded
        std::string error;
    };
    Result take(const std::string& path);
    // The decoded picture, asked for if it was not, waiting for its decode.
    Result wait_take(const std::string& path);

  private:
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<std::string> queue_;
    std::unordered_set<std::string> pending_;       // queued or decoding
    std::unordered_map<std::string, Result> done_;  // decoded, not yet taken
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace ht
