// PNG screenshots: SDL_image encodes into a growing buffer, POSIX calls write it. Writing the
// file through SDL's own file stream loses write errors, so a full disk reported success.
#include "platform/sdl/png_file.hpp"

#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ht {

namespace {

// An SDL_RWops writing into a std::string, for IMG_SavePNG_RW.
struct Buffer {
    std::string bytes;
    std::size_t pos = 0;

    static Buffer& of(SDL_RWops* rw) { return *static_cast<Buffer*>(rw->hidden.unknown.data1); }

    static Sint64 size(SDL_RWops* rw) { return static_cast<Sint64>(of(rw).bytes.size()); }
    static Sint64 seek(SDL_RWops* rw, Sint64 offset, int whence) {
        Buffer& b = of(rw);
        const Sint64 base = whence == RW_SEEK_SET   ? 0
                            : whence == RW_SEEK_CUR ? static_cast<Sint64>(b.pos)
                                                    : static_cast<Sint64>(b.bytes.size());
        if (base + offset < 0) {
            return -1;
        }
        b.pos = static_cast<std::size_t>(base + offset);
        return static_cast<Sint64>(b.pos);
    }
    static std::size_t read(SDL_RWops*, void*, std::size_t, std::size_t) { return 0; }
    static std::size_t write(SDL_RWops* rw, const void* data, std::size_t size, std::size_t num) {
        Buffer& b = of(rw);
        const std::size_t n = size * num;
        if (b.bytes.size() < b.pos + n) {
            b.bytes.resize(b.pos + n);
        }
        std::memcpy(b.bytes.data() + b.pos, data, n);
        b.pos += n;
        return num;
    }
    static int close(SDL_RWops*) { return 0; }
};

std::optional<std::string> encode_png(SDL_Surface* surface, std::string& out) {
    Buffer buffer;
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return std::string(SDL_GetError());
    }
    rw->size = Buffer::size;
    rw->seek = Buffer::seek;
    rw->read = Buffer::read;
    rw->write = Buffer::write;
    rw->close = Buffer::close;
    rw->hidden.unknown.data1 = &buffer;
    const int status = IMG_SavePNG_RW(surface, rw, 0);
    SDL_FreeRW(rw);
    if (status != 0) {
        return std::string(IMG_GetError());
    }
    out = std::move(buffer.bytes);
    return std::nullopt;
}

// Every byte written and, for a regular file, on the disk; false with errno set otherwise.
bool write_fully(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    bool ok = true;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        done += ok ? static_cast<std::size_t>(n) : 0;
    }
    // A full disk can accept the data and refuse it only when it reaches the disk.
    struct stat st {};
    if (ok && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ok = ::fsync(fd) == 0;
    }
    const int cause = errno;
    const bool closed = ::close(fd) == 0;
    errno = ok ? errno : cause;
    return ok && closed;
}

}  // namespace

std::optional<std::string> save_png(SDL_Surface* surface, const std::filesystem::path& file) {
    std::string bytes;
    if (const auto err = encode_png(surface, bytes)) {
        return "cannot make a PNG: " + *err;
    }
    errno = 0;
    if (!write_fully(file, bytes)) {
        const std::string reason = errno != 0 ? std::strerror(errno) : "write failed";
        // Half a picture is no screenshot.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            std::filesystem::remove(file, ec);
        }
        return "cannot write " + file.string() + ": " + reason;
    }
    return std::nullopt;
}

}  // namespace ht
