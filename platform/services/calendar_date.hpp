// A calendar date, as the calendar service gives the player's local date: YYYY-MM-DD.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

struct Date {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    friend auto operator<=>(const Date&, const Date&) = default;
};

// A real date of the years 1970 to 9999: the dates the daily round and stats.json know.
bool is_real_date(const Date& date);
// Strict YYYY-MM-DD, a real date; nothing for anything else.
std::optional<Date> parse_date(std::string_view text);
std::string format_date(const Date& date);
// Days since 1970-01-01 (the proleptic Gregorian calendar), and back.
long long days_since_epoch(const Date& date);
Date date_from_days(long long days);

}  // namespace ht
