// Storage directory access over POSIX calls (fsync and rename give the atomic save).
#include "platform/services/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <system_error>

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

void fsync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "." NAME ".tmp-": the atomic writer's temporary files, found again after a crash. Appended
// piece by piece: GCC 12's optimiser reports an overlap in "literal" + string that cannot happen.
std::string temp_name_prefix(std::string_view name) {
    std::string prefix(1, '.');
    prefix.append(name);
    prefix.append(".tmp-");
    return prefix;
}

}  // namespace

bool write_file_atomic(const std::filesystem::path& path, std::string_view content) {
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
    fsync_folder(folder);
    return true;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path,
                                           std::size_t max_bytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > max_bytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string data(static_cast<std::size_t>(size), '\0');
    in.read(data.data(), static_cast<std::streamsize>(size));
    // A short read is an I/O error (or a file cut while reading): part of a file is not the file.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        return std::nullopt;
    }
    return data;
}

Storage::Storage(std::filesystem::path dir) : Storage(std::move(dir), std::cerr) {}

Storage::Storage(std::filesystem::path dir, std::ostream& log) : dir_(std::move(dir)), log_(&log) {}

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
    std::error_code ec;
    return std::filesystem::is_regular_file(path_of(name), ec);
}

std::optional<std::string> Storage::read_text(std::string_view name) const {
    return read_whole_file(path_of(name), kMaxReadBytes);
}

bool Storage::write_text(std::string_view name, std::string_view content) const {
    if (write_file_atomic(path_of(name), content)) {
        if (after_save_) {
            after_save_();
        }
        return true;
    }
    last_error_ = errno != 0 ? std::strerror(errno) : "write failed";
    return false;
}

void Storage::warn(std::string_view message) const {
    *log_ << "horror-trivia: " << message << '\n' << std::flush;
}

void Storage::remove_stale_temp_files(std::initializer_list<std::string_view> names) const {
    // The atomic writer's pattern: "." NAME ".tmp-" and mkstemp's six letters or digits.
    constexpr std::size_t kRandomPart = 6;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string file = entry.path().filename().string();
        for (const std::string_view name : names) {
            const std::string prefix = temp_name_prefix(name);
            if (file.size() != prefix.size() + kRandomPart || file.rfind(prefix, 0) != 0) {
                continue;
            }
            const std::string_view tail = std::string_view(file).substr(prefix.size());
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
