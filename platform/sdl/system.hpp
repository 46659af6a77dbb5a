// SDL-backed services for a real run: sound, the system browser, the per-user storage folder,
// and the fixed-step loop. This header keeps SDL out of its users.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/video.hpp"
#include "platform/services/audio.hpp"

namespace ht {

// Opens the sound device and loads every sound under `sounds_dir` (NAME.ogg); the names in
// `music` are streamed on the music channel. No device: nullptr and one line on stderr.
std::unique_ptr<Audio> open_sdl_audio(const std::filesystem::path& sounds_dir,
                                      const std::vector<std::string>& music);

void open_in_system_browser(const std::string& url);

// The per-user folder for the game's files, created if needed.
std::optional<std::filesystem::path> user_storage_dir();

struct LoopHooks {
    std::function<void()> step;
    std::function<bool()> should_exit;
    std::function<void(double, double)> tap;
    std::function<void(std::string)> key;
    std::function<void()> present;
};

// Runs steps at the game's fixed rate until the window closes or the game exits.
void run_realtime(Video& video, const LoopHooks& hooks);

}  // namespace ht
