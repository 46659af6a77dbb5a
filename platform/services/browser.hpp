// Opening a web page in the system browser: http and https only, and the game's own about page.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

// An absolute http(s) URL with a host, no blanks or control characters.
bool is_web_url(std::string_view url);

// The file:// URL of a file by its absolute path; every byte but letters, digits, "-._~/" is
// percent-encoded, so no character of the path can end or extend the URL.
std::string file_url(const std::filesystem::path& absolute);

class Browser {
  public:
    virtual ~Browser() = default;
    // Returns false (and logs to stderr) when the URL is refused.
    virtual bool open(std::string_view url) = 0;
};

// Records what was opened and hands accepted URLs to the real opener, if any. Besides http(s)
// it opens exactly one other address, `local_page` (the shipped about page), when given.
class RecordingBrowser final : public Browser {
  public:
    using Opener = std::function<void(const std::string&)>;
    explicit RecordingBrowser(Opener opener = {}, std::string local_page = {})
        : opener_(std::move(opener)), local_page_(std::move(local_page)) {}
    bool open(std::string_view url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    Opener opener_;
    std::string local_page_;
    std::vector<std::string> opened_;
};

}  // namespace ht
