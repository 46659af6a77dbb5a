// Opening a web page in the system browser: http and https only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

// An absolute http(s) URL with a host, no blanks or control characters.
bool is_web_url(std::string_view url);

class Browser {
  public:
    virtual ~Browser() = default;
    // Returns false (and logs to stderr) when the URL is refused.
    virtual bool open(std::string_view url) = 0;
};

// Records what was opened and hands accepted URLs to the real opener, if any.
class RecordingBrowser final : public Browser {
  public:
    using Opener = std::function<void(const std::string&)>;
    explicit RecordingBrowser(Opener opener = {}) : opener_(std::move(opener)) {}
    bool open(std::string_view url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    Opener opener_;
    std::vector<std::string> opened_;
};

}  // namespace ht
