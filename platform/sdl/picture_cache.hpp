// Pictures as textures on one renderer: sprite frames decoded when first needed (on a worker
// thread, or in the frame), the banners, the spark dot; frames not drawn for a while go.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/runtime/sprite_catalog.hpp"
#include "platform/sdl/picture_loader.hpp"

namespace ht {

class PictureCache {
  public:
    using Warn = std::function<void(const std::string&)>;

    // One frame of a picture; a frame with no visible pixel (known at load) has no texture.
    struct Frame {
        SDL_Texture* texture = nullptr;
        SDL_Surface* decoded = nullptr;  // cut from its file, made a texture when first drawn
        bool opaque = false;
        RowBands rows;  // of the stored frame, found when it becomes a texture
        bool loaded = false;
        std::uint64_t used = 0;
    };

    enum class Decoding {
        now,            // in the call that first needs it (screenshots)
        worker,         // on a worker thread; nothing waits but `wait`
        one_per_frame,  // no threads: asked for, then one decoded each end of a frame
        in_slices,      // no threads: asked for, then decoded a small piece at a time
    };

    PictureCache(SDL_Renderer* renderer, std::filesystem::path assets, const SpriteCatalog& sprites,
                 Decoding decoding, Warn warn);
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;
    ~PictureCache();

    Decoding decoding() const { return decoding_; }
    // The frame to draw, or nullptr (still decoding, failed, clear). Asks for what is missing and
    // for the next frames of a strip.
    const Frame* frame(int id, int frame);
    // Waits until a frame is decoded (the first frame is shown whole, at once).
    void wait(int id, int frame);
    // Asks for a picture ahead of its use.
    void prefetch(int id, int frame);
    // False for a frame known to draw nothing (failed, or clear at load).
    bool may_show(int id, int frame) const;
    SDL_Texture* banner(const std::string& file);
    // One soft white dot, tinted and scaled for every spark.
    SDL_Texture* spark();
    // Without a worker (one_per_frame): decodes the first picture asked for, if any.
    void decode_one();
    // In slices: one small piece of the decode of the first picture asked for (what a shown
    // frame needs before what was asked for ahead); false when nothing is waiting.
    bool decode_slice();
    // Ends a drawn frame: frames not drawn for a while go.
    void end_frame();
    // Texels held, in bytes.
    std::size_t bytes() const;

  private:
    struct Picture {
        bool failed = false;
        int last_drawn = -1;  // frame
        std::vector<Frame> frames;
    };

    Picture& picture(int id);
    std::string path_of(int id, int frame) const;
    static bool keeps_whole_sheet(const SpriteInfo& s);
    // The frames cut from a file when one is wanted: all of a small sheet, else that one.
    std::vector<int> frames_cut(int id, int wanted) const;
    std::vector<SDL_Rect> rects_of(int id, const std::vector<int>& frames) const;
    std::string key_of(int id, int frame) const;
    // Keeps what a decode gave (its parts are owned here from now on).
    void take(int id, int wanted, PictureLoader::Result r);
    void upload(Frame& f, int id);
    void decode_now(int id, int frame);
    void forget_unused_frames();
    struct SliceJob;

    SDL_Renderer* renderer_;
    std::filesystem::path assets_;
    const SpriteCatalog& sprites_;
    Warn warn_;
    std::vector<Picture> pictures_;  // by sprite id; owns its frame textures
    std::vector<std::pair<std::string, SDL_Texture*>> banners_;  // owns its textures
    SDL_Texture* spark_ = nullptr;
    Decoding decoding_;
    std::unique_ptr<PictureLoader> loader_;  // with a worker only
    std::deque<std::pair<int, int>> asked_;  // (sprite, frame) waiting, one_per_frame
    std::uint64_t frame_ = 0;                // frames ended
    std::unique_ptr<SliceJob> job_;          // the picture being decoded in slices
};

}  // namespace ht
