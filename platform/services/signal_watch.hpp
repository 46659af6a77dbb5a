// Ends a run that is told to stop (SIGTERM, SIGINT, SIGHUP) the way a finished run ends: the
// saves already handed over are written first, then the process ends by that signal, so the
// status says what ended it.
#pragma once

#include <functional>
#include <mutex>
#include <thread>

namespace ht {

class SignalWatch {
  public:
    // Run on the watch's own thread when a signal comes; the process ends by the signal once
    // it returns.
    using Ending = std::function<void(int signal)>;

    // Catches the three signals from now on (before any library installs handlers of its own).
    SignalWatch();
    // The signals' default actions come back.
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    // What a signal runs before the end; empty: nothing. Setting it waits for an ending that
    // is under way (which never comes back).
    void on_signal(Ending ending);

  private:
    void watch();

    int pipe_[2] = {-1, -1};  // the handler's byte to the watch thread
    std::mutex mutex_;
    Ending ending_;
    std::thread thread_;
};

}  // namespace ht
