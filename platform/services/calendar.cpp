// Local and UTC calendar time through the C library (reentrant forms).
#include "platform/services/calendar.hpp"

#include <cstdio>

namespace ht {

Date Calendar::today() const {
    Date d;
    if (today_) {
        d = *today_;
    } else {
        const std::time_t t = now();
        std::tm tm{};
        if (localtime_r(&t, &tm) == nullptr) {
            return {};
        }
        d = Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    return is_real_date(d) ? d : Date{};
}

std::string Calendar::now_utc() const {
    const std::time_t t = now();
    std::tm tm{};
    if (gmtime_r(&t, &tm) == nullptr) {
        return "1970-01-01T00:00:00Z";
    }
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace ht
