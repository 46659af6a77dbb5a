// One running game per storage folder: an advisory lock on a lock file in the folder, which the
// kernel releases when the process ends, so a crash never leaves it held.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace ht {

// Another game holds the storage folder: two writers would each write over the other's saves.
class AlreadyRunning : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class StorageLock {
  public:
    static constexpr const char* kFileName = ".horror-trivia.lock";

    // Takes the lock or throws AlreadyRunning. A folder where no lock file can be made (missing,
    // read-only) is no lock: nothing can be saved there, so two games lose nothing.
    explicit StorageLock(const std::filesystem::path& dir);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace ht
