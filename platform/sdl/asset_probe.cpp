// Asset probes over SDL_image, SDL_mixer and SDL_ttf.
#include "platform/sdl/asset_probe.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace ht {

std::optional<ProbedImage> probe_image(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded == nullptr) {
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return std::nullopt;
    }
    ProbedImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) +
                          static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(row, row + img.width * 4,
                  img.rgba.begin() + static_cast<std::ptrdiff_t>(y) * img.width * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

std::optional<ProbedSound> probe_sound(const std::filesystem::path& file) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return std::nullopt;
    }
    constexpr int kRate = 44100;
    std::optional<ProbedSound> out;
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0) {
        if (Mix_Chunk* c = Mix_LoadWAV(file.c_str())) {
            const auto* samples = reinterpret_cast<const std::int16_t*>(c->abuf);
            const std::size_t n = c->alen / sizeof(std::int16_t);
            ProbedSound s;
            s.seconds = static_cast<double>(n) / 2.0 / kRate;
            const std::size_t edge = std::min<std::size_t>(n, 8);  // the first and last 4 frames
            double start = 0, end = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const double v = std::abs(samples[i]) / 32768.0;
                s.peak = std::max(s.peak, v);
                if (i < edge) {
                    start += v;
                }
                if (i >= n - edge) {
                    end += v;
                }
            }
            if (edge > 0) {
                s.start_level = start / static_cast<double>(edge);
                s.end_level = end / static_cast<double>(edge);
            }
            Mix_FreeChunk(c);
            out = s;
        }
        Mix_CloseAudio();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return out;
}

namespace {
template <class F>
std::optional<int> with_font(const std::filesystem::path& font, int size, F&& f) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        return std::nullopt;
    }
    TTF_Font* ttf = TTF_OpenFont(font.c_str(), size);
    if (ttf == nullptr) {
        return std::nullopt;
    }
    const std::optional<int> r = f(ttf);
    TTF_CloseFont(ttf);
    return r;
}
}  // namespace

std::optional<int> probe_text_width(const std::filesystem::path& font, int size,
                                    const std::string& text) {
    return with_font(font, size, [&](TTF_Font* f) -> std::optional<int> {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) {
            return std::nullopt;
        }
        return w;
    });
}

std::optional<int> probe_line_height(const std::filesystem::path& font, int size) {
    return with_font(font, size,
                     [](TTF_Font* f) -> std::optional<int> { return TTF_FontHeight(f); });
}

bool can_probe_sound() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

}  // namespace ht
