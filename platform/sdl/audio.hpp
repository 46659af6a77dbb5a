// SDL_mixer sound for a real run. This header keeps SDL out of its users.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio.hpp"

namespace ht {

// The sound device with every sound under `sounds_dir` (NAME.ogg), each decoded when first
// played; the names in `music` are streamed on the music channel. On a desktop the device opens
// on a thread of its own and sound starts once it is open; no device: the game plays silent,
// with one line on stderr.
std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music);

}  // namespace ht
