// The storage directory: bare file names, whole-file reads, atomic whole-file writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iosfwd>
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

    // `log` takes the one line the game says about a file it cannot read or write.
    explicit Storage(std::filesystem::path dir);
    Storage(std::filesystem::path dir, std::ostream& log);

    const std::filesystem::path& dir() const { return dir_; }
    // A bare file name: not empty, no folder parts, no NUL, not hidden (so neither "." nor ".."
    // nor a save's temporary file). The one rule for every file the game names: storage and
    // both asset manifests.
    static bool is_bare_name(std::string_view name);

    bool exists(std::string_view name) const;
    // The whole file, or nothing when it is missing, unreadable or too large.
    std::optional<std::string> read_text(std::string_view name) const;
    bool write_text(std::string_view name, std::string_view content) const;
    std::filesystem::path path_of(std::string_view name) const;
    // Why the last write failed, in words.
    const std::string& last_error() const { return last_error_; }
    // One line on the log, for a file the game cannot read or write and plays on without.
    void warn(std::string_view message) const;
    // Removes the temporary files that saves of `names` cut short by a crash left behind.
    void remove_stale_temp_files(std::initializer_list<std::string_view> names) const;

    // Run after every successful save (a browser build flushes its file store there).
    void set_after_save(std::function<void()> after_save) { after_save_ = std::move(after_save); }

  private:
    std::filesystem::path dir_;
    std::function<void()> after_save_;
    std::ostream* log_;
    mutable std::string last_error_;
};

}  // namespace ht
