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
    played_.push({std::string(name), priority, false});
    if (sink_ != nullptr) {
        sink_->play(name, priority);
    }
}

void RecordingAudio::play_loop(std::string_view name) {
    played_.push({std::string(name), 0, true});
    if (sink_ != nullptr) {
        sink_->play_loop(name);
    }
}

}  // namespace ht
