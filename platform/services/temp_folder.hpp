// A fresh private folder under the system's temporary folder, removed with its contents.
#pragma once

#include <filesystem>
#include <string_view>

namespace ht {

class TempFolder {
  public:
    // Throws std::runtime_error when no folder can be made.
    explicit TempFolder(std::string_view prefix = "horror-trivia");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace ht
