// The wall-clock date and time the statistics and the daily round ask for, at the moments the
// game defines (a daily round's start, a game's end); a script can fix the local date.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace ht {

struct LocalDate {
    int year = 1970, month = 1, day = 1;
};

class Calendar {
  public:
    using Now = std::function<std::time_t()>;
    explicit Calendar(Now now = {}) : now_(std::move(now)) {}

    // The player's local date, or the one set for the run.
    LocalDate today() const;
    // The time now in UTC, YYYY-MM-DDTHH:MM:SSZ.
    std::string now_utc() const;
    void set_today(LocalDate date) { today_ = date; }

  private:
    std::time_t now() const { return now_ ? now_() : std::time(nullptr); }
    Now now_;
    std::optional<LocalDate> today_;
};

}  // namespace ht
