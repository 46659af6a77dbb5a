// Recording audio.
#include "platform/services/audio.hpp"

#include <algorithm>

namespace ht {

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
    played_.push_back({std::string(name), priority, false});
    if (sink_ != nullptr) {
        sink_->play(name, priority);
    }
}

void RecordingAudio::play_loop(std::string_view name) {
    // A loop already playing goes on as it is: never doubled, never restarted.
    if (std::find(loops_.begin(), loops_.end(), name) != loops_.end()) {
        return;
    }
    loops_.emplace_back(name);
    played_.push_back({std::string(name), 0, true});
    if (sink_ != nullptr) {
        sink_->play_loop(name);
    }
}

std::vector<RecordingAudio::Played> RecordingAudio::take() {
    std::vector<Played> out;
    out.swap(played_);
    return out;
}

}  // namespace ht
