// What the backend tests read of SDL itself (test-only).
#include "platform/sdl/backend_probe.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <webp/encode.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/sdl/png_file.hpp"
#include "platform/sdl/sliced_decode.hpp"
#include "platform/services/mix_levels.hpp"

namespace ht {

DummyWindow::DummyWindow(int width, int height) {
    use_sdl_driver("SDL_VIDEODRIVER", "dummy");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    window_ = SDL_CreateWindow("test", 0, 0, width, height, 0);
    renderer_ =
        window_ != nullptr ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (renderer_ == nullptr) {
        const std::string error = SDL_GetError();
        this->~DummyWindow();
        throw std::runtime_error(error);
    }
}

DummyWindow::~DummyWindow() {
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Rgb DummyWindow::pixel(int x, int y) const {
    Uint32 p = 0;
    const SDL_Rect r{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) {
        throw std::runtime_error(SDL_GetError());
    }
    return Rgb{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
               static_cast<std::uint8_t>(p)};
}

std::vector<std::uint32_t> DummyWindow::pixels() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), w * 4) !=
        0) {
        throw std::runtime_error(SDL_GetError());
    }
    return out;
}

namespace {

DecodedPicture as_argb(SDL_Surface* s) {
    DecodedPicture d;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    if (argb == nullptr) {
        d.error = SDL_GetError();
        return d;
    }
    d.width = argb->w;
    d.height = argb->h;
    for (int y = 0; y < argb->h; ++y) {
        const auto* row =
            reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * argb->pitch);
        d.argb.insert(d.argb.end(), row, row + argb->w);
    }
    SDL_FreeSurface(argb);
    return d;
}

}  // namespace

void write_test_picture(const std::filesystem::path& file, int width, int height,
                        PictureFile kind) {
    const bool alpha = kind != PictureFile::webp_lossy && kind != PictureFile::webp_lossy_plain;
    const bool plain = kind == PictureFile::webp_lossy_plain;
    std::vector<std::uint8_t> bgra(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const auto n = plain ? 0 : static_cast<int>((noise >> 16) & 15);
            std::uint8_t* p = &bgra[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
            p[0] = static_cast<std::uint8_t>((x * 255) / width ^ n);
            p[1] = static_cast<std::uint8_t>(x < width / 2 ? 40 + n : 220 - n);
            p[2] = static_cast<std::uint8_t>((y * 255) / height ^ n);
            p[3] = static_cast<std::uint8_t>(!alpha           ? 255
                                             : y < height / 4 ? 0
                                                              : (y * 255) / height);
        }
    }
    if (kind == PictureFile::png_alpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(bgra.data(), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_ARGB8888);
        const auto error =
            s != nullptr ? save_png(s, file) : std::optional<std::string>(SDL_GetError());
        SDL_FreeSurface(s);
        if (error) {
            throw std::runtime_error(*error);
        }
        return;
    }
    std::uint8_t* out = nullptr;
    const std::size_t size =
        kind == PictureFile::webp_lossless_alpha
            ? WebPEncodeLosslessBGRA(bgra.data(), width, height, width * 4, &out)
            : WebPEncodeBGRA(bgra.data(), width, height, width * 4, 90, &out);
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out), static_cast<std::streamsize>(size));
    WebPFree(out);
    if (size == 0 || !f) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

DecodedPicture decode_at_once(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (s == nullptr) {
        DecodedPicture d;
        d.error = IMG_GetError();
        return d;
    }
    return as_argb(s);
}

DecodedPicture decode_in_slices(const std::filesystem::path& file, std::size_t bytes) {
    SlicedDecode decode(file.string());
    int pieces = 1;
    while (!decode.advance(bytes)) {
        ++pieces;
    }
    SDL_Surface* s = decode.take();
    DecodedPicture d;
    if (s == nullptr) {
        d.error = decode.error();
    } else {
        d = as_argb(s);
    }
    d.pieces = pieces;
    return d;
}

void write_solid_png(const std::filesystem::path& file, int width, int height, Rgb colour) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s == nullptr) {
        throw std::runtime_error(SDL_GetError());
    }
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, 255));
    const auto error = save_png(s, file);
    SDL_FreeSurface(s);
    if (error) {
        throw std::runtime_error(*error);
    }
}

void use_sdl_driver(const char* variable, const char* driver) {
    SDL_setenv(variable, driver, 1);
}

void pause_ms(int ms) {
    SDL_Delay(static_cast<Uint32>(ms));
}

MixerState mixer_state() {
    MixerState s;
    s.music_playing = Mix_PlayingMusic() == 1;
    s.music_paused = Mix_PausedMusic() == 1;
    s.music_at_full_volume = Mix_VolumeMusic(-1) == kMixVolume;
    s.effects_volume = Mix_Volume(0, -1);
    for (int c = 1; c < Mix_AllocateChannels(-1); ++c) {
        if (Mix_Volume(c, -1) != s.effects_volume) {
            s.effects_volume = -1;
        }
    }
    s.effects_playing = Mix_Playing(-1);
    return s;
}

std::optional<std::vector<std::int16_t>> decode_with_mixer(const std::filesystem::path& file) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || channels != 2) {
        return std::nullopt;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (chunk == nullptr) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(chunk->alen / sizeof(std::int16_t));
    std::memcpy(samples.data(), chunk->abuf, samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return samples;
}

}  // namespace ht
