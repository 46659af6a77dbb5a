// The storage folder's lock, over flock(2). A browser has no such lock: the page takes a Web
// Lock instead, before the game starts.
#include "platform/services/storage_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace ht {

StorageLock::StorageLock(const std::filesystem::path& dir) {
#ifndef __EMSCRIPTEN__
    const int fd = ::open((dir / kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        if (taken) {
            throw AlreadyRunning("Horror Trivia is already running with its files in " +
                                 dir.string() +
                                 ": play in that window, or close it and start again");
        }
        return;  // a file system without locks: play on as before
    }
    fd_ = fd;
#else
    (void)dir;
#endif
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // closing the last descriptor drops the lock
    }
}

}  // namespace ht
