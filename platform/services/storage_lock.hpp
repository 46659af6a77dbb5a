// One running game per storage folder: an advisory lock on a lock file in the folder, which the
// kernel releases when the process ends, so a crash never leaves it held.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace ht {

// Another game holds the storage folder: two writers would each write over the other's saves.
class AlreadyRunning : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StorageLock {
  public:
    static constexpr const char* kFileName = ".horror-trivia.lock";

    // Takes the lock or throws AlreadyRunning. Where the lock cannot be taken at all (the file
    // is another user's, a folder or a link; the folder is read-only; the file system has no
    // locks) it is not held and `why_not` says why: saving there unlocked could lose another
    // copy's scores.
    explicit StorageLock(const std::filesystem::path& dir);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    bool held() const { return fd_ >= 0 || by_page_; }
    // Empty when held; else the reason, in words (the lock file's path and the system's error).
    const std::string& why_not() const { return why_not_; }

  private:
    int fd_ = -1;
    bool by_page_ = false;  // a browser's page holds its Web Lock for the game
    std::string why_not_;
};

}  // namespace ht
