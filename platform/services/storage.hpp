// The storage directory: bare file names, whole-file reads, atomic whole-file writes.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

// fsync(2) as the atomic writer calls it on the folder; a test puts a failing one in its place.
using FolderSync = int (*)(int fd);

// Writes a temporary file beside `path`, fsyncs it, renames it over `path` and fsyncs the
// folder, so a crash or a full disk leaves either the old file or the new one, never a short
// one. Returns false on any failure: before the rename the old file is untouched; a folder
// that cannot be synced after it may lose the rename in a crash, so that is a failure too.
bool write_file_atomic(const std::filesystem::path& path, std::string_view content,
                       FolderSync sync_folder = ::fsync);

// A whole regular file, or nothing when it is missing, unreadable or larger than `max_bytes`.
std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_bytes);

class Storage {
  public:
    // Files larger than this are refused on read: stored files are small, and a huge one is
    // damage, not data.
    static constexpr std::size_t kMaxReadBytes = 64u * 1024u * 1024u;
    // The INI files hold a few lines; parsing a damaged giant costs seconds and hundreds of MB.
    static constexpr std::size_t kMaxIniBytes = 1024u * 1024u;

    // `log` takes the one line the game says about a file it cannot read or write.
    explicit Storage(std::filesystem::path dir);
    Storage(std::filesystem::path dir, std::ostream& log, FolderSync sync_folder = ::fsync);
    // Every save handed over is finished (or failed and said) first.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // From now on a save leaves the step: write_text hands the text to a worker thread, which
    // writes it atomically as before, the newest text of a file replacing one still waiting.
    // Until it is on disk, reads and existence checks of that file see the text handed over,
    // so the game sees what it saved whatever the disk is doing; a save that fails is said
    // once and kept for a retry. A browser build, whose page has no threads, keeps the texts
    // until write_one_waiting or flush writes them. Without this call saves are written in
    // the calling step (the unit tests).
    void write_in_background();
    bool writes_in_background() const;
    // Where there is no worker thread: writes the oldest save waiting, in time the caller has
    // to spare; false when none waits (and always where a thread writes them).
    bool write_one_waiting() const;
    // Waits until every save handed over so far is on disk or has failed (without a worker
    // thread, writes them now).
    void flush() const;
    // Writes again every save that failed and is still the newest text of its file (in the
    // background when saves are written there, without waiting for them).
    void retry_failed_saves() const;
    // The saves still failing after a last retry at exit, as a sentence for the player; none
    // when all are on disk. A folder that was missing at the start was said then (nothing is
    // saved this run), so its saves are not news at exit.
    std::optional<std::string> saves_lost_at_exit() const;

    // From now on nothing is written: each save is kept in memory, where reads find it, as a
    // folder this run could not lock must be left to the copy that may hold it. Said by the
    // caller, once; not news at exit.
    void save_nothing();

    const std::filesystem::path& dir() const { return dir_; }
    // A bare file name: not empty, no folder parts, no NUL, not hidden (so neither "." nor ".."
    // nor a save's temporary file). The one rule for every file the game names: storage and
    // both asset manifests.
    static bool is_bare_name(std::string_view name);

    bool exists(std::string_view name) const;
    // The whole file, or nothing when it is missing, unreadable or too large.
    std::optional<std::string> read_text(std::string_view name) const;
    std::optional<std::string> read_text(std::string_view name, std::size_t max_bytes) const;
    bool write_text(std::string_view name, std::string_view content) const;
    std::filesystem::path path_of(std::string_view name) const;
    // Why the last write failed, in words.
    const std::string& last_error() const { return last_error_; }
    // One line on the log, for a file the game cannot read or write and plays on without.
    void warn(std::string_view message) const;
    // Removes the temporary files that saves of `names` cut short by a crash left behind; a '*'
    // in a name stands for a question set's id.
    void remove_stale_temp_files(std::initializer_list<std::string_view> names) const;

    // Run after every successful save (a browser build flushes its file store there); set it
    // before write_in_background, whose worker runs it.
    void set_after_save(std::function<void()> after_save) { after_save_ = std::move(after_save); }

  private:
    struct Writer;

    // Writes the oldest save waiting; `lock` holds the writer's mutex, let go while writing.
    void write_next(std::unique_lock<std::mutex>& lock) const;

    std::filesystem::path dir_;
    bool folder_at_start_;
    FolderSync sync_folder_;
    std::function<void()> after_save_;
    std::ostream* log_;
    mutable std::string last_error_;
    std::unique_ptr<Writer> writer_;  // the saves not yet on disk, and the thread writing them
};

}  // namespace ht
