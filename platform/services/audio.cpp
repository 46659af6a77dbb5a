// Recording audio.
#include "platform/services/audio.hpp"

namespace ht {

void RecordingAudio::play(std::string_view name, int priority) {
    played_.push_back({std::string(name), priority, false});
    if (sink_ != nullptr) {
        sink_->play(name, priority);
    }
}

void RecordingAudio::play_loop(std::string_view name) {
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
