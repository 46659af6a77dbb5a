// The share texts put together: the daily round's marks as a row of squares and skulls, and
// an ordinary game's score (or the best one) with its rating.
#include "stats/share_text.hpp"

#include <algorithm>

#include "scores/awards.hpp"

namespace ht {

namespace {
constexpr std::string_view kRightMark = "\xF0\x9F\x9F\xA9";  // U+1F7E9 green square
constexpr std::string_view kWrongMark = "\xF0\x9F\x92\x80";  // U+1F480 skull
// The score screen's message without the space the top band's ends in.
std::string rating_of(int score) {
    std::string r(rating_message(score));
    while (!r.empty() && r.back() == ' ') {
        r.pop_back();
    }
    return r;
}

}  // namespace

std::string daily_share_text(const Date& date, const std::vector<bool>& marks, bool practice) {
    const auto right = std::count(marks.begin(), marks.end(), true);
    std::string out = "Daily " + format_date(date) + ": " + std::to_string(right) + "/" +
                      std::to_string(marks.size());
    if (practice) {
        out += " (practice)";
    }
    out += '\n';
    for (const bool m : marks) {
        out += m ? kRightMark : kWrongMark;
    }
    out += '\n';
    out += kGameName;
    return out;
}

std::string score_share_text(int score, int level, int best) {
    const std::string name(kGameName);
    if (score <= 0) {
        if (best <= 0) {
            return name + ": no score yet. Can you answer 100 horror film questions in a row?";
        }
        return name + ": my best score is " + std::to_string(best) + ". " + rating_of(best);
    }
    return name + ": I scored " + std::to_string(score) + " and reached level " +
           std::to_string(level) + ". " + rating_of(score);
}

}  // namespace ht
