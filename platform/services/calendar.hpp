// The wall-clock date and time the statistics and the daily round ask for, at the moments the
// game defines (a daily round's start, a game's end); a script can fix the local date.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/calendar_date.hpp"

namespace ht {

class Calendar {
  public:
    using Now = std::function<std::time_t()>;
    explicit Calendar(Now now = {}) : now_(std::move(now)) {}

    // The player's local date, or the one set for the run; 1970-01-01 when the clock gives no
    // real date of the years 1970 to 9999 (such a date could not be stored).
    Date today() const;
    // The time now in UTC, YYYY-MM-DDTHH:MM:SSZ.
    std::string now_utc() const;
    void set_today(Date date) { today_ = date; }

  private:
    std::time_t now() const { return now_ ? now_() : std::time(nullptr); }
    Now now_;
    std::optional<Date> today_;
};

}  // namespace ht
