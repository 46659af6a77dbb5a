// The storage directory: bare file names, whole-file reads, atomic whole-file writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

// Writes a temporary file beside `path`, fsyncs it, renames it over `path` and fsyncs the
// folder, so a crash or a full disk leaves either the old file or the new one, never a short
// one. Returns false (and leaves the old file untouched) on any failure.
bool write_file_atomic(const std::filesystem::path& path, std::string_view content);

// A whole regular file, or nothing when it is missing, unreadable or larger than `max_bytes`.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_bytes);

class Storage {
  public:
    // Files larger than this are refused on read: stored files are small, and a huge one is
    // damage, not data.
    static constexpr std::size_t kMaxReadBytes = 64u * 1024u * 1024u;

    explicit Storage(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    // A bare file name: no folder parts, not empty, not "." or "..".
    static bool is_bare_name(std::string_view name);

    bool exists(std::string_view name) const;
    // The whole file, or nothing when it is missing, unreadable or too large.
    std::optional<std::string> read_text(std::string_view name) const;
    bool write_text(std::string_view name, std::string_view content) const;
    std::filesystem::path path_of(std::string_view name) const;
    // Run after every successful save (a browser build flushes its file store there).
    void set_after_save(std::function<void()> after_save) { after_save_ = std::move(after_save); }

  private:
    std::filesystem::path dir_;
    std::function<void()> after_save_;
};

}  // namespace ht
