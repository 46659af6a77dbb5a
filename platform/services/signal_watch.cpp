// The signal handler only writes the signal's number to a pipe (all a handler may safely do);
// a thread of the watch's own reads it and runs the ending outside the handler.
#include "platform/services/signal_watch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>

namespace ht {

namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

// A handler is given nothing but the signal: the pipe it writes to is the process's one
// watch's, so it lives here.
std::atomic<int> handler_pipe{-1};

// (A page has no signals: the browser build never installs it.)
[[maybe_unused]] void on_signal_caught(int signal) {
    const int saved = errno;
    const int fd = handler_pipe.load();
    const auto byte = static_cast<unsigned char>(signal);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
    errno = saved;
}

void set_action(int signal, void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a read or a wait in the game goes on undisturbed
    ::sigaction(signal, &action, nullptr);
}

}  // namespace

SignalWatch::SignalWatch() {
#ifndef __EMSCRIPTEN__
    if (::pipe2(pipe_, O_CLOEXEC) != 0) {
        return;  // no watch: the signals keep their default actions
    }
    handler_pipe.store(pipe_[1]);
    thread_ = std::thread([this] { watch(); });
    for (const int signal : kSignals) {
        set_action(signal, on_signal_caught);
    }
#endif
}

SignalWatch::~SignalWatch() {
    if (!thread_.joinable()) {
        return;
    }
    for (const int signal : kSignals) {
        set_action(signal, SIG_DFL);
    }
    const unsigned char stop = 0;
    while (::write(pipe_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
    handler_pipe.store(-1);
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void SignalWatch::on_signal(Ending ending) {
    std::lock_guard lock(mutex_);
    ending_ = std::move(ending);
}

void SignalWatch::watch() {
    for (;;) {
        unsigned char byte = 0;
        const ssize_t n = ::read(pipe_[0], &byte, 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || byte == 0) {
            return;
        }
        const int signal = byte;
        {
            std::lock_guard lock(mutex_);
            if (ending_) {
                ending_(signal);
            }
        }
        set_action(signal, SIG_DFL);
        ::raise(signal);
    }
}

}  // namespace ht
