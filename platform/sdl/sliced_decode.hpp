// Decodes one picture file a piece at a time, so a frame with no threads to lean on (a
// browser's) spends on it only the time it has to spare: WebP through libwebp's incremental
// decoder, its rows decoded as its bytes are fed in; any other file in one piece by SDL_image.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <memory>
#include <string>

namespace ht {

class SlicedDecode {
  public:
    explicit SlicedDecode(std::string path);
    SlicedDecode(const SlicedDecode&) = delete;
    SlicedDecode& operator=(const SlicedDecode&) = delete;
    ~SlicedDecode();

    // One piece of the decode: the file read in (the first piece), then about `bytes` more of
    // it decoded, or fewer where they hold more than about kPiecePixels. True once the decode
    // is over, whole or failed.
    bool advance(std::size_t bytes);
    // The picture, handed over (ARGB8888, or RGB888 when the file has no alpha: opaque
    // throughout); nullptr when it failed (see error).
    SDL_Surface* take();
    const std::string& error() const { return error_; }

    static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;
    static constexpr int kMaxSide = 16384;  // px; no picture of the game comes near
    // About 3 ms of a slow phone's time, a piece.
    static constexpr int kPiecePixels = 64 * 1024;

  private:
    struct Webp;
    void start();
    void fail(std::string why);
    int decoded_rows() const;

    // Bytes handed to the decoder at a time, within a piece: rows come out of it in steps no
    // larger than those bytes hold.
    static constexpr std::size_t kFeedBytes = 1024;

    std::string path_;
    std::string bytes_;  // the whole file
    std::size_t fed_ = 0;
    std::unique_ptr<Webp> webp_;
    SDL_Surface* surface_ = nullptr;
    bool started_ = false;
    bool done_ = false;
    std::string error_;
};

}  // namespace ht
