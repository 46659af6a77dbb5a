// Reads asset files the way the game does, for the asset checks: pictures to RGBA, sounds to
// samples, fonts to text widths. This header keeps SDL out of its users.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ht {

struct ProbedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // row by row, 4 bytes a pixel
    std::uint8_t alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    3];
    }
};

struct ProbedSound {
    double seconds = 0;
    double peak = 0;                        // 0 to 1
    double start_level = 0, end_level = 0;  // mean absolute level of the first and last 4 frames
};

std::optional<ProbedImage> probe_image(const std::filesystem::path& file);
// Decodes through SDL_mixer on the dummy audio driver, so no sound device is needed.
std::optional<ProbedSound> probe_sound(const std::filesystem::path& file);
// False where SDL's dummy audio driver cannot run (it needs a thread; a browser build has none).
bool can_probe_sound();
// Width in pixels of a text in a font at a pixel size, or nothing when the font cannot open.
std::optional<int> probe_text_width(const std::filesystem::path& font, int size,
                                    const std::string& text);
std::optional<int> probe_line_height(const std::filesystem::path& font, int size);

}  // namespace ht
