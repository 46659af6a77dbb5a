// What the backend tests read of SDL itself (test-only).
#include "platform/sdl/backend_probe.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <stdexcept>

#include "platform/sdl/png_file.hpp"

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
    s.music_at_full_volume = Mix_VolumeMusic(-1) == MIX_MAX_VOLUME;
    s.effects_playing = Mix_Playing(-1);
    return s;
}

}  // namespace ht
