// SDL_mixer sound for a real run. This header keeps SDL out of its users.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio.hpp"

namespace ht {

// Opens the sound device and loads every sound under `sounds_dir` (NAME.ogg); the names in
// `music` are streamed on the music channel. No device: nullptr and one line on stderr.
std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music);

// Loads one of the sounds that reached `sounds_dir` after the device opened (a browser streams
// them in after the first frame), one a frame so that none stalls it, and starts the loop that
// was asked for before its file was there. False when none is left.
bool load_arrived_sound(Audio& device);

}  // namespace ht
