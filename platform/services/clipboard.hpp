// Putting a short text where the player can paste it: the clipboard, or a share sheet.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace ht {

class Clipboard {
  public:
    virtual ~Clipboard() = default;
    // False when the system refused the text.
    virtual bool put(std::string_view text) = 0;
};

// Records the last text and hands it to the real clipboard, if any.
class RecordingClipboard final : public Clipboard {
  public:
    using Writer = std::function<bool(const std::string&)>;
    explicit RecordingClipboard(Writer writer = {}) : writer_(std::move(writer)) {}
    bool put(std::string_view text) override {
        last_ = std::string(text);
        return writer_ ? writer_(last_) : true;
    }
    const std::string& last() const { return last_; }

  private:
    Writer writer_;
    std::string last_;
};

}  // namespace ht
