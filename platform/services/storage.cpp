// Storage directory access over POSIX calls (fsync and rename give the atomic save).
#include "platform/services/storage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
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

}  // namespace

bool write_file_atomic(const std::filesystem::path& path, std::string_view content) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string tmpl = (folder / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        return false;
    }
    ::fchmod(fd, 0644);
    const bool ok = write_all(fd, content) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok || ::rename(tmpl.c_str(), path.c_str()) != 0) {
        ::unlink(tmpl.c_str());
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
    data.resize(static_cast<std::size_t>(in.gcount()));
    return data;
}

Storage::Storage(std::filesystem::path dir) : dir_(std::move(dir)) {}

bool Storage::is_bare_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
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
    if (!write_file_atomic(path_of(name), content)) {
        return false;
    }
    if (after_save_) {
        after_save_();
    }
    return true;
}

}  // namespace ht
