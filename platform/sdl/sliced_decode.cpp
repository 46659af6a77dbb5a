// Sliced decoding: libwebp's incremental decoder writes straight into the surface's rows, in
// the byte order of SDL's 32-bit formats on a little-endian machine (B, G, R, A), so the
// pixels are those SDL_image's one-shot decode gives.
#include "platform/sdl/sliced_decode.hpp"

#include <SDL_image.h>
#include <webp/decode.h>

#include <algorithm>

#include "platform/services/storage.hpp"

namespace ht {

struct SlicedDecode::Webp {
    WebPDecBuffer output{};
    WebPIDecoder* decoder = nullptr;
    ~Webp() {
        if (decoder != nullptr) {
            WebPIDelete(decoder);
        }
        WebPFreeDecBuffer(&output);  // external memory: frees nothing of the surface
    }
};

SlicedDecode::SlicedDecode(std::string path) : path_(std::move(path)) {}

SlicedDecode::~SlicedDecode() {
    webp_.reset();
    SDL_FreeSurface(surface_);
}

void SlicedDecode::fail(std::string why) {
    webp_.reset();
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    error_ = std::move(why);
    done_ = true;
}

void SlicedDecode::start() {
    static_assert(SDL_BYTEORDER == SDL_LIL_ENDIAN, "the decoder writes B, G, R, A bytes");
    auto file = read_whole_file(path_, kMaxFileBytes);
    if (!file) {
        fail("cannot read the file, or it is over " + std::to_string(kMaxFileBytes >> 20) + " MiB");
        return;
    }
    bytes_ = std::move(*file);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes_.data());
    WebPBitstreamFeatures f;
    if (WebPGetFeatures(data, bytes_.size(), &f) != VP8_STATUS_OK || f.has_animation != 0) {
        // Not a still WebP: SDL_image decodes it (or says why it cannot), all at once.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
        surface_ = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
        if (surface_ == nullptr) {
            fail(IMG_GetError());
        }
        done_ = true;
        return;
    }
    if (f.width <= 0 || f.height <= 0 || f.width > kMaxSide || f.height > kMaxSide) {
        fail("a picture of " + std::to_string(f.width) + " x " + std::to_string(f.height) +
             " px is beyond what the game draws");
        return;
    }
    // A file without alpha is opaque throughout: a format with no alpha says so to the cutter.
    surface_ = SDL_CreateRGBSurfaceWithFormat(
        0, f.width, f.height, 32,
        f.has_alpha != 0 ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (surface_ == nullptr) {
        fail(SDL_GetError());
        return;
    }
    webp_ = std::make_unique<Webp>();
    WebPInitDecBuffer(&webp_->output);
    webp_->output.colorspace = MODE_BGRA;
    webp_->output.is_external_memory = 1;
    webp_->output.width = f.width;
    webp_->output.height = f.height;
    webp_->output.u.RGBA.rgba = static_cast<std::uint8_t*>(surface_->pixels);
    webp_->output.u.RGBA.stride = surface_->pitch;
    webp_->output.u.RGBA.size =
        static_cast<std::size_t>(surface_->pitch) * static_cast<std::size_t>(f.height);
    webp_->decoder = WebPINewDecoder(&webp_->output);
    if (webp_->decoder == nullptr) {
        fail("out of memory for the decoder");
    }
}

bool SlicedDecode::advance(std::size_t bytes) {
    if (done_) {
        return true;
    }
    if (!started_) {
        started_ = true;
        start();
        return done_;
    }
    // The decoder reads the file where it lies, a little more of it each time. A few kB of a
    // plain picture can hold hundreds of rows (a 5 kB backdrop is 480 of them), so a piece
    // also ends once it has decoded about kPiecePixels.
    const std::size_t end = fed_ + std::min(std::max<std::size_t>(bytes, 1), bytes_.size() - fed_);
    const int rows = std::max(1, kPiecePixels / std::max(surface_->w, 1));
    const int first_row = decoded_rows();
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    while (fed_ < end) {
        fed_ += std::min(kFeedBytes, end - fed_);
        status =
            WebPIUpdate(webp_->decoder, reinterpret_cast<const std::uint8_t*>(bytes_.data()), fed_);
        if (status != VP8_STATUS_SUSPENDED || decoded_rows() - first_row >= rows) {
            break;
        }
    }
    if (status == VP8_STATUS_OK) {
        webp_.reset();
        bytes_ = std::string();
        done_ = true;
    } else if (status != VP8_STATUS_SUSPENDED) {
        fail("damaged WebP data");
    } else if (fed_ == bytes_.size()) {
        fail("the file ends before its picture does");
    }
    return done_;
}

int SlicedDecode::decoded_rows() const {
    int last_row = 0;
    WebPIDecGetRGB(webp_->decoder, &last_row, nullptr, nullptr, nullptr);
    return last_row;
}

SDL_Surface* SlicedDecode::take() {
    SDL_Surface* s = done_ ? surface_ : nullptr;
    if (done_) {
        surface_ = nullptr;
    }
    return s;
}

}  // namespace ht
