// Makes every write beyond a size fail, as a full disk would part-way through a save.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace ht::test {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim = old_;
        lim.rlim_cur = bytes;
        rlimit now{};
        active_ = setrlimit(RLIMIT_FSIZE, &lim) == 0 && getrlimit(RLIMIT_FSIZE, &now) == 0 &&
                  now.rlim_cur == bytes;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False where the limit cannot be set (a browser build's file system): such tests skip.
    bool active() const { return active_; }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
    bool active_ = false;
};

}  // namespace ht::test
