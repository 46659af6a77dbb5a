// The latest entries of a call log, so a log kept for scripts cannot grow for the whole run.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace ht {

template <class T>
class RecentLog {
  public:
    // Enough for any script that reads its log every few hundred steps.
    static constexpr std::size_t kDefaultCapacity = 256;

    explicit RecentLog(std::size_t capacity = kDefaultCapacity) : capacity_(capacity) {}

    void push(T entry) {
        if (entries_.size() >= capacity_) {
            entries_.pop_front();
        }
        entries_.push_back(std::move(entry));
    }
    const std::deque<T>& entries() const { return entries_; }
    // The entries, oldest first, leaving the log empty.
    std::vector<T> take() {
        std::vector<T> out(std::make_move_iterator(entries_.begin()),
                           std::make_move_iterator(entries_.end()));
        entries_.clear();
        return out;
    }

  private:
    std::size_t capacity_;
    std::deque<T> entries_;
};

}  // namespace ht
