// Decodes picture files on a worker thread, so a running game never waits on a decode; the
// painter turns what is ready into textures on its own thread.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ht {

// One frame cut from a decoded file, in the blitter's fastest format (ARGB8888), with what its
// pixels were found to be: a clear frame has no surface.
struct FramePart {
    SDL_Surface* surface = nullptr;  // owned by whoever holds the part
    bool opaque = false;
    bool fits = true;  // false: the file is smaller than the frame plan
};

// A frame's rows by what they hold, top to bottom: clear rows, then mixed, then the longest
// run of opaque rows, then mixed, then clear. A wipe's frame (a curtain coming down or going)
// is mostly clear or opaque rows: only its mixed rows need blending, its clear rows nothing.
struct RowBands {
    int visible_from = 0, opaque_from = 0, opaque_to = 0, visible_to = 0;  // rows
};
// The bands of an ARGB8888 surface.
RowBands row_bands(const SDL_Surface* s);

// Cuts frames from a decoded file (freeing it); every part is handed over.
// A picture file decoded whole (PNG, QOI, WebP by its content), or null; the caller frees it.
SDL_Surface* load_picture(const std::filesystem::path& file);
std::vector<FramePart> cut_frames(SDL_Surface* file, const std::vector<SDL_Rect>& rects);
// True when a decoded file is opaque throughout by its format (no alpha, no palette or key).
bool opaque_format(SDL_Surface* file);
// Cuts one frame from a decoded file (left as it is), looking at its pixels unless the file is
// known to be opaque.
FramePart cut_frame(SDL_Surface* file, const SDL_Rect& rect, bool opaque_file);

class PictureLoader {
  public:
    PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;
    ~PictureLoader();

    // Queues a file for decoding; a file queued, decoding or decoded is not queued again.
    void request(const std::string& path);
    // Queues a file to decode and cut into frames on the worker, under its own key.
    void request(const std::string& key, const std::string& path, std::vector<SDL_Rect> frames);
    // The decoded picture, handed over to the caller (to free), or nullptr while not ready.
    // A file that failed to decode is handed over as failed.
    struct Result {
        bool ready = false;
        SDL_Surface* surface = nullptr;  // nullptr when ready: the file could not be decoded
        std::string error;
        std::vector<FramePart> parts;  // asked for by frames: the surface is cut into these
    };
    Result take(const std::string& key);
    // The decoded picture, asked for if it was not, waiting for its decode.
    Result wait_take(const std::string& key, const std::string& path, std::vector<SDL_Rect> frames);

  private:
    struct Job {
        std::string key, path;
        std::vector<SDL_Rect> frames;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable decoded_;
    std::deque<Job> queue_;
    std::unordered_set<std::string> pending_;       // queued or decoding
    std::unordered_map<std::string, Result> done_;  // decoded, not yet taken
    bool stopping_ = false;
    std::thread worker_;  // last: starts once everything above exists
};

}  // namespace ht
