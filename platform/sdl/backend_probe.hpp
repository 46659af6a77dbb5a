// What the backend tests read of SDL itself: a dummy-video window to draw into, the mixer's
// state, a chosen driver. Test-only (the asset probe's library); this header keeps SDL out of
// its users.
#pragma once

#include <filesystem>

#include "platform/runtime/draw_list.hpp"

struct SDL_Renderer;
struct SDL_Window;

namespace ht {

// A window on SDL's dummy video driver with a software renderer, and SDL_ttf started.
class DummyWindow {
  public:
    DummyWindow(int width, int height);  // throws std::runtime_error with SDL's message
    DummyWindow(const DummyWindow&) = delete;
    DummyWindow& operator=(const DummyWindow&) = delete;
    ~DummyWindow();

    SDL_Renderer* renderer() const { return renderer_; }
    // The colour last drawn at a point of the target.
    Rgb pixel(int x, int y) const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes a PNG file of one colour; throws std::runtime_error when it cannot.
void write_solid_png(const std::filesystem::path& file, int width, int height, Rgb colour);

// SDL's driver for a subsystem ("SDL_AUDIODRIVER", "SDL_VIDEODRIVER") from now on.
void use_sdl_driver(const char* variable, const char* driver);
void pause_ms(int ms);

struct MixerState {
    bool music_playing = false;
    bool music_paused = false;
    bool music_at_full_volume = false;
    int effects_playing = 0;  // channels
};
MixerState mixer_state();

}  // namespace ht
