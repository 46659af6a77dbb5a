// Sound playback: once at a priority, or looping on the music stream.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

class Audio {
  public:
    virtual ~Audio() = default;
    virtual void play(std::string_view name, int priority) = 0;
    virtual void play_loop(std::string_view name) = 0;
};

// The channel a new sound of `priority` plays on: the first free one, else the one holding the
// lowest-priority sound if the new sound outranks it, else none (the new sound is dropped).
std::optional<std::size_t> pick_channel(std::span<const bool> busy, std::span<const int> priorities,
                                        int priority);

// Records every call (the script's `sounds` reply) and passes it on to a real backend, if any.
class RecordingAudio final : public Audio {
  public:
    struct Played {
        std::string name;
        int priority = 0;
        bool loop = false;
    };

    explicit RecordingAudio(Audio* sink = nullptr) : sink_(sink) {}
    void set_sink(Audio* sink) { sink_ = sink; }

    void play(std::string_view name, int priority) override;
    // A loop that is already playing is not started again.
    void play_loop(std::string_view name) override;
    // What was played since the last call.
    std::vector<Played> take();
    const std::vector<Played>& played() const { return played_; }

  private:
    Audio* sink_;
    std::vector<Played> played_;
    std::vector<std::string> loops_;  // playing now
};

}  // namespace ht
