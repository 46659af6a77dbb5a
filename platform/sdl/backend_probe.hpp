// What the backend tests read of SDL itself: a dummy-video window to draw into, the mixer's
// state, a chosen driver. Test-only (the asset probe's library); this header keeps SDL out of
// its users.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
    // Every pixel of the target, 0xAARRGGBB, row by row.
    std::vector<std::uint32_t> pixels() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Writes a PNG file of one colour; throws std::runtime_error when it cannot.
void write_solid_png(const std::filesystem::path& file, int width, int height, Rgb colour);

// A picture of the test's own: smooth colours with a little noise (so its file is large enough
// to decode in many pieces), a sharp edge, and an alpha ramp where it has alpha.
// webp_lossy_plain: smooth shades without the others' noise, a few kB however large (as the
// game's backdrops are).
enum class PictureFile {
    webp_lossless_alpha,
    webp_lossy,
    webp_lossy_alpha,
    webp_lossy_plain,
    png_alpha
};
void write_test_picture(const std::filesystem::path& file, int width, int height, PictureFile kind);

// A picture file decoded as the game decodes it, in ARGB8888 (what frames are cut into).
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    std::string error;  // set when it failed
    int pieces = 0;     // calls it took, in slices
};
// All at once, by SDL_image.
DecodedPicture decode_at_once(const std::filesystem::path& file);
// A piece of `bytes` at a time, as the browser build decodes.
DecodedPicture decode_in_slices(const std::filesystem::path& file, std::size_t bytes);

// SDL's driver for a subsystem ("SDL_AUDIODRIVER", "SDL_VIDEODRIVER") from now on.
void use_sdl_driver(const char* variable, const char* driver);
void pause_ms(int ms);

struct MixerState {
    bool music_playing = false;
    bool music_paused = false;
    bool music_at_full_volume = false;  // the mix's own level, not ducked
    int effects_volume = 0;             // of every channel, or -1 where they differ
    int effects_playing = 0;            // channels
};
MixerState mixer_state();

// A sound file decoded by the open mixer as it would play it: interleaved samples of the
// device's format, which must be 16-bit stereo (else nullopt, as for a file it cannot read).
std::optional<std::vector<std::int16_t>> decode_with_mixer(const std::filesystem::path& file);

}  // namespace ht
