// Storage directory access over POSIX calls (fsync and rename give the atomic save).
#include "platform/services/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/runtime/web_trace.hpp"

namespace ht {

namespace {

bool write_all(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder is: a failure here is a failed save.
bool fsync_folder(const std::filesystem::path& folder, FolderSync sync) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool ok = sync(fd) == 0;
    const int cause = errno;
    ::close(fd);
    errno = cause;
    return ok;
}

// "." NAME ".tmp-": the atomic writer's temporary files, found again after a crash. Appended
// piece by piece: GCC 12's optimiser reports an overlap in "literal" + string that cannot happen.
std::string temp_name_prefix(std::string_view name) {
    std::string prefix(1, '.');
    prefix.append(name);
    prefix.append(".tmp-");
    return prefix;
}

// The length of the temporary-file prefix of `name` that `file` starts with, or 0. A '*' in
// `name` stands for a set's id (letters, digits and '-'), as in "qbank22-*.txt".
std::size_t matched_temp_prefix(std::string_view file, std::string_view name) {
    const std::size_t star = name.find('*');
    if (star == std::string_view::npos) {
        const std::string prefix = temp_name_prefix(name);
        return file.rfind(prefix, 0) == 0 ? prefix.size() : 0;
    }
    const std::string head = "." + std::string(name.substr(0, star));
    const std::string tail = std::string(name.substr(star + 1)) + ".tmp-";
    if (file.rfind(head, 0) != 0) {
        return 0;
    }
    std::size_t at = head.size();
    while (at < file.size() && ((file[at] >= 'a' && file[at] <= 'z') ||
                                (file[at] >= '0' && file[at] <= '9') || file[at] == '-')) {
        ++at;
    }
    return at > head.size() && file.substr(at, tail.size()) == tail ? at + tail.size() : 0;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& path, std::string_view content,
                       FolderSync sync_folder) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string tmpl = (folder / temp_name_prefix(path.filename().string())).string() + "XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0644);
    const bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(tmpl.c_str(), path.c_str()) != 0) {
        const int cause = errno;  // the caller reports this one, not the clean-up's
        ::unlink(tmpl.c_str());
        errno = cause;
        return false;
    }
    return fsync_folder(folder, sync_folder);
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_bytes) {
    // One look-up of the path (open, then what was opened examined): a page's file system
    // resolves every path in JavaScript. Non-blocking, so a FIFO put in a file's place cannot
    // hold the open up; only a regular file is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::optional<std::string> data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 &&
        static_cast<std::uintmax_t>(st.st_size) <= max_bytes) {
        const auto size = static_cast<std::size_t>(st.st_size);
        std::string text(size, '\0');
        std::size_t got = 0;
        while (got < size) {
            const ssize_t n = ::read(fd, text.data() + got, size - got);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        // A short read is an I/O error (or a file cut while reading): part of a file is not the
        // file.
        if (got == size) {
            data = std::move(text);
        }
    }
    ::close(fd);
    return data;
}

// A save that has not reached the disk: its text, and why the last try failed.
struct FailedSave {
    std::string content;
    std::string error;
};

struct Storage::Writer {
    std::mutex mutex;
    std::condition_variable work;  // a save was handed over, or the writer must stop
    std::condition_variable done;  // a save finished
    std::mutex log_mutex;          // the worker's lines and the step's never interleave
    bool background = false;
    // A page has one thread: its saves wait for the time between frames (write_one_waiting).
    bool deferred() const {
#ifdef __EMSCRIPTEN__
        return background;
#else
        return false;
#endif
    }
    bool stopping = false;
    std::map<std::string, std::string> queued;  // the newest text of each file, not yet begun
    std::optional<std::pair<std::string, std::string>> in_flight;
    std::map<std::string, FailedSave> failed;
    std::set<std::string> said;  // files whose failing saves were said, until one lands
    // With saves off (the folder could not be locked): each file's newest text, never written.
    std::optional<std::map<std::string, std::string>> unsaved;
    std::thread thread;

    // The newest text of `name` not yet on disk.
    const std::string* pending(const std::string& name) const {
        if (const auto q = queued.find(name); q != queued.end()) {
            return &q->second;
        }
        if (in_flight && in_flight->first == name) {
            return &in_flight->second;
        }
        if (const auto f = failed.find(name); f != failed.end()) {
            return &f->second.content;
        }
        if (unsaved) {
            if (const auto u = unsaved->find(name); u != unsaved->end()) {
                return &u->second;
            }
        }
        return nullptr;
    }
};

namespace {

std::string error_text() {
    return errno != 0 ? std::strerror(errno) : "write failed";
}

}  // namespace

Storage::Storage(std::filesystem::path dir) : Storage(std::move(dir), std::cerr) {}

Storage::Storage(std::filesystem::path dir, std::ostream& log, FolderSync sync_folder)
    : dir_(std::move(dir)),
      sync_folder_(sync_folder),
      log_(&log),
      writer_(std::make_unique<Writer>()) {
    std::error_code ec;
    folder_at_start_ = std::filesystem::is_directory(dir_, ec);
}

Storage::~Storage() {
    Writer& w = *writer_;
    if (w.deferred()) {
        flush();
        return;
    }
    if (!w.thread.joinable()) {
        return;
    }
    {
        std::lock_guard lock(w.mutex);
        w.stopping = true;
    }
    w.work.notify_all();
    w.thread.join();  // the worker empties the queue before it stops
}

void Storage::write_next(std::unique_lock<std::mutex>& lock) const {
    Writer& w = *writer_;
    auto next = w.queued.extract(w.queued.begin());
    w.in_flight.emplace(std::move(next.key()), std::move(next.mapped()));
    lock.unlock();
    errno = 0;
    const bool ok = write_file_atomic(dir_ / w.in_flight->first, w.in_flight->second, sync_folder_);
    const std::string why = ok ? std::string() : error_text();
    if (ok && after_save_) {
        after_save_();
    }
    lock.lock();
    auto [name, content] = std::move(*w.in_flight);
    w.in_flight.reset();
    if (ok) {
        w.said.erase(name);
    } else if (w.queued.count(name) == 0) {
        // Kept for a retry, unless a newer text is already waiting to be written.
        w.failed[name] = FailedSave{std::move(content), why};
        if (w.said.insert(name).second) {
            warn("cannot save " + name + " in " + dir_.string() + " (" + why +
                 "); it is kept in memory and saved again later");
        }
    }
    w.done.notify_all();
}

void Storage::write_in_background() {
    Writer& w = *writer_;
    if (w.background) {
        return;
    }
    w.background = true;
#ifndef __EMSCRIPTEN__
    w.thread = std::thread([this, &w] {
        std::unique_lock lock(w.mutex);
        for (;;) {
            w.work.wait(lock, [&] { return w.stopping || !w.queued.empty(); });
            if (w.queued.empty()) {
                return;
            }
            write_next(lock);
        }
    });
#endif
}

bool Storage::writes_in_background() const {
    return writer_->background;
}

bool Storage::write_one_waiting() const {
    Writer& w = *writer_;
    if (!w.deferred()) {
        return false;
    }
    std::unique_lock lock(w.mutex);
    if (w.queued.empty()) {
        return false;
    }
    const TraceSpan span("save-write");
    write_next(lock);
    return true;
}

void Storage::flush() const {
    Writer& w = *writer_;
    if (!w.background) {
        return;
    }
    std::unique_lock lock(w.mutex);
    if (w.deferred()) {
        while (!w.queued.empty()) {
            write_next(lock);
        }
        return;
    }
    w.done.wait(lock, [&] { return w.queued.empty() && !w.in_flight; });
}

void Storage::retry_failed_saves() const {
    Writer& w = *writer_;
    if (w.background) {
        {
            std::lock_guard lock(w.mutex);
            for (auto& [name, save] : w.failed) {
                w.queued.emplace(name, std::move(save.content));
            }
            w.failed.clear();
        }
        w.work.notify_one();
        return;
    }
    for (auto it = w.failed.begin(); it != w.failed.end();) {
        errno = 0;
        if (write_file_atomic(dir_ / it->first, it->second.content, sync_folder_)) {
            if (after_save_) {
                after_save_();
            }
            it = w.failed.erase(it);
        } else {
            it->second.error = error_text();
            ++it;
        }
    }
}

std::optional<std::string> Storage::saves_lost_at_exit() const {
    flush();
    retry_failed_saves();
    flush();
    std::lock_guard lock(writer_->mutex);
    if (writer_->failed.empty() || !folder_at_start_) {
        return std::nullopt;
    }
    std::string names;
    std::string why;
    for (const auto& [name, save] : writer_->failed) {
        names += (names.empty() ? "" : ", ") + name;
        why = save.error;
    }
    const bool one = writer_->failed.size() == 1;
    return "cannot save " + names + " in " + dir_.string() + " (" + why +
           "), even at exit: this run's latest changes to " + (one ? "it" : "them") + " are lost";
}

bool Storage::is_bare_name(std::string_view name) {
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

std::filesystem::path Storage::path_of(std::string_view name) const {
    if (!is_bare_name(name)) {
        throw std::invalid_argument("storage file names are bare names: " + std::string(name));
    }
    return dir_ / std::filesystem::path(std::string(name));
}

bool Storage::exists(std::string_view name) const {
    const std::filesystem::path path = path_of(name);
    if (writer_->background) {
        std::lock_guard lock(writer_->mutex);
        if (writer_->pending(std::string(name)) != nullptr) {
            return true;
        }
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Storage::read_text(std::string_view name) const {
    return read_text(name, kMaxReadBytes);
}

std::optional<std::string> Storage::read_text(std::string_view name, std::size_t max_bytes) const {
    const std::filesystem::path path = path_of(name);
    if (writer_->background) {
        std::lock_guard lock(writer_->mutex);
        if (const std::string* text = writer_->pending(std::string(name))) {
            return text->size() <= max_bytes ? std::optional<std::string>(*text) : std::nullopt;
        }
    }
    return read_whole_file(path, max_bytes);
}

void Storage::save_nothing() {
    std::lock_guard lock(writer_->mutex);
    writer_->unsaved.emplace();
}

bool Storage::write_text(std::string_view name, std::string_view content) const {
    const TraceSpan span("save");
    const std::filesystem::path path = path_of(name);
    Writer& w = *writer_;
    if (w.unsaved) {
        std::lock_guard lock(w.mutex);
        (*w.unsaved)[std::string(name)] = std::string(content);
        return true;
    }
    if (w.background) {
        {
            std::lock_guard lock(w.mutex);
            w.failed.erase(std::string(name));
            w.queued[std::string(name)] = std::string(content);
        }
        w.work.notify_one();
        return true;
    }
    errno = 0;
    if (write_file_atomic(path, content, sync_folder_)) {
        w.failed.erase(std::string(name));
        if (after_save_) {
            after_save_();
        }
        return true;
    }
    last_error_ = error_text();
    w.failed[std::string(name)] = FailedSave{std::string(content), last_error_};
    return false;
}

void Storage::warn(std::string_view message) const {
    std::lock_guard lock(writer_->log_mutex);
    *log_ << "horror-trivia: " << message << '\n' << std::flush;
}

void Storage::remove_stale_temp_files(std::initializer_list<std::string_view> names) const {
    // The atomic writer's pattern: "." NAME ".tmp-" and mkstemp's six letters or digits.
    constexpr std::size_t kRandomPart = 6;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string file = entry.path().filename().string();
        for (const std::string_view name : names) {
            const std::size_t prefix_size = matched_temp_prefix(file, name);
            if (prefix_size == 0 || file.size() != prefix_size + kRandomPart) {
                continue;
            }
            const std::string_view tail = std::string_view(file).substr(prefix_size);
            const bool random_part = std::all_of(tail.begin(), tail.end(), [](char c) {
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            });
            std::error_code type_ec;
            if (random_part && entry.is_regular_file(type_ec)) {
                std::filesystem::remove(entry.path(), type_ec);
            }
        }
    }
}

}  // namespace ht
