// Calendar dates: their one text form, and days counted across months, years and leap days.
#include "platform/services/calendar_date.hpp"

#include <gtest/gtest.h>

namespace ht {
namespace {

Date day(const char* text) {
    return parse_date(text).value();
}

TEST(CalendarDate, ParsesOnlyRealDatesInTheirOneForm) {
    EXPECT_EQ(parse_date("2024-02-29"), (Date{2024, 2, 29}));
    EXPECT_EQ(parse_date("2000-02-29"), (Date{2000, 2, 29}));
    for (const char* bad :
         {"2026-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "2026-1-01",
          "2026-01-01 ", "20260101", "1969-12-31", "", "abcd-ef-gh"}) {
        EXPECT_FALSE(parse_date(bad)) << bad;
    }
}

TEST(CalendarDate, DaysCountAcrossMonthsYearsAndLeapDays) {
    EXPECT_EQ(days_since_epoch(day("1970-01-01")), 0);
    EXPECT_EQ(days_since_epoch(day("2000-03-01")) - days_since_epoch(day("2000-02-28")), 2);
    EXPECT_EQ(days_since_epoch(day("2027-01-01")) - days_since_epoch(day("2026-12-31")), 1);
    for (long long d = 0; d < 200000; d += 37) {
        EXPECT_EQ(days_since_epoch(date_from_days(d)), d);
    }
    EXPECT_EQ(format_date(day("2026-03-04")), "2026-03-04");
}

}  // namespace
}  // namespace ht
