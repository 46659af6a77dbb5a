// The sound files found in a folder, the channel a sound takes, and the recording audio that
// headless runs and tests play on.
#include "platform/services/audio.hpp"

#include <algorithm>

namespace ht {

std::vector<SoundFile> sound_files(const std::filesystem::path& dir,
                                   const std::vector<std::string>& music) {
    std::vector<SoundFile> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".ogg") {
            continue;
        }
        SoundFile f;
        f.name = entry.path().stem().string();
        f.path = entry.path().string();
        f.is_music = std::find(music.begin(), music.end(), f.name) != music.end();
        files.push_back(std::move(f));
    }
    return files;
}

std::optional<std::size_t> pick_channel(std::span<const bool> busy, std::span<const int> priorities,
                                        int priority) {
    const auto free = std::find(busy.begin(), busy.end(), false);
    if (free != busy.end()) {
        return static_cast<std::size_t>(free - busy.begin());
    }
    const auto lowest = std::min_element(priorities.begin(), priorities.end());
    if (lowest == priorities.end() || *lowest >= priority) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(lowest - priorities.begin());
}

void RecordingAudio::play(std::string_view name, int priority) {
    if (!effects_on_) {
        return;
    }
    played_.push({std::string(name), priority, false});
    if (sink_ != nullptr) {
        sink_->play(name, priority);
    }
}

void RecordingAudio::play_loop(std::string_view name) {
    if (std::find(wanted_.begin(), wanted_.end(), name) == wanted_.end()) {
        wanted_.emplace_back(name);
    }
    // A loop already playing goes on as it is: never doubled, never restarted.
    if (!music_on_ || std::find(loops_.begin(), loops_.end(), name) != loops_.end()) {
        return;
    }
    loops_.emplace_back(name);
    played_.push({std::string(name), 0, true});
    if (sink_ != nullptr) {
        sink_->play_loop(name);
    }
}

void RecordingAudio::set_on(SoundKind kind, bool on) {
    if (is_on(kind) == on) {
        return;
    }
    (kind == SoundKind::music ? music_on_ : effects_on_) = on;
    if (sink_ != nullptr) {
        sink_->set_on(kind, on);
    }
    if (kind != SoundKind::music) {
        return;
    }
    loops_.clear();
    if (on) {
        for (const std::string& name : std::vector<std::string>(wanted_)) {
            play_loop(name);
        }
    }
}

void RecordingAudio::may_play(std::string_view name) {
    if (sink_ != nullptr) {
        sink_->may_play(name);
    }
}

void RecordingAudio::set_paused(bool paused) {
    paused_ = paused;
    if (sink_ != nullptr) {
        sink_->set_paused(paused);
    }
}

}  // namespace ht
