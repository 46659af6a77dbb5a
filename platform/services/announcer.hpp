// What a screen reader is told: lines to speak, and the shown controls as buttons it can press.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/services/recent_log.hpp"

namespace ht {

// A shown control as a button: which element it presses, and what it says.
struct ControlButton {
    std::string kind;
    int index = 0;  // the index-th element of its kind on the screen
    std::string label;
    friend bool operator==(const ControlButton&, const ControlButton&) = default;
};

class Announcer {
  public:
    Announcer() = default;
    Announcer(const Announcer&) = delete;
    Announcer& operator=(const Announcer&) = delete;
    virtual ~Announcer() = default;

    virtual void say(std::string_view line) = 0;
    // The buttons, in the focus order; called whenever they change.
    virtual void set_controls(const std::vector<ControlButton>& controls) = 0;
};

// Keeps the latest lines and the buttons for tests and scripts, and hands both on to a real
// backend (the browser page) when there is one.
class RecordingAnnouncer final : public Announcer {
  public:
    explicit RecordingAnnouncer(Announcer* sink = nullptr) : sink_(sink) {}
    void say(std::string_view line) override {
        said_.push(std::string(line));
        if (sink_ != nullptr) {
            sink_->say(line);
        }
    }
    void set_controls(const std::vector<ControlButton>& controls) override {
        controls_ = controls;
        if (sink_ != nullptr) {
            sink_->set_controls(controls);
        }
    }
    // The lines said since the last call.
    std::vector<std::string> take() { return said_.take(); }
    const std::vector<ControlButton>& controls() const { return controls_; }

  private:
    Announcer* sink_;
    RecentLog<std::string> said_;
    std::vector<ControlButton> controls_;
};

}  // namespace ht
