// The storage folder's lock, over flock(2). A browser has no such lock: the page takes a Web
// Lock instead, before the game starts.
#include "platform/services/storage_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ht {

StorageLock::StorageLock(const std::filesystem::path& dir) {
#ifndef __EMSCRIPTEN__
    const std::filesystem::path path = dir / kFileName;
    const auto refuse = [&](const std::string& cause) { why_not_ = path.string() + ": " + cause; };
    // Never through a link: a dangling one would make the game create a file where it points.
    // Non-blocking, so a FIFO in its place cannot hold the start up.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        refuse(errno == ELOOP ? "it is a link" : std::strerror(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refuse("it is not a plain file");
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const int cause = errno;
        ::close(fd);
        if (cause == EWOULDBLOCK) {
            throw AlreadyRunning("Horror Trivia is already running with its files in " +
                                 dir.string() +
                                 ": play in that window, or close it and start again");
        }
        refuse(std::string("the file system cannot lock it (") + std::strerror(cause) + ")");
        return;
    }
    fd_ = fd;
#else
    // The page took its Web Lock before the game's start (web/saves.js).
    (void)dir;
    by_page_ = true;
#endif
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor drops the lock
    }
}

}  // namespace ht
