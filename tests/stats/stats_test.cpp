// The statistics' model: what a finished game adds, what is kept, and the questions' keys.
#include "stats/stats.hpp"

#include <gtest/gtest.h>

#include "stats/stats_fixture.hpp"

namespace ht {
namespace {

using test::ordinary_game;
using test::question;

TEST(Stats, AFinishedGameAddsItsDetailTotalsQuestionsAndDailyDate) {
    Stats s;
    FinishedGame g = ordinary_game(30, 3, 20);
    g.asked = {{"k1", "Q one", true}, {"k2", "Q two", false}};
    record_game(s, g);
    FinishedGame d;
    d.record = {"2026-12-25T11:00:00Z", GameMode::daily, false, 7, 1, 7, false, 0, 60};
    d.answered = 10;
    d.longest_run = 4;
    d.asked = {{"k2", "Q two", false}};
    d.daily_date = Date{2026, 12, 25};
    record_game(s, d);

    ASSERT_EQ(s.games.size(), 2u);
    EXPECT_EQ(s.ordinary.games, 1);
    EXPECT_EQ(s.ordinary.levels[2], 1);
    EXPECT_EQ(s.ordinary.answered, 21);
    EXPECT_DOUBLE_EQ(right_rate(s.ordinary), 20.0 / 21.0);
    EXPECT_EQ(s.daily.games, 1);
    EXPECT_EQ(s.daily.best, 7);
    EXPECT_EQ(s.questions.at("k1"), (QuestionTally{"Q one", 1, 0}));
    EXPECT_EQ(s.questions.at("k2"), (QuestionTally{"Q two", 2, 2}));
    EXPECT_EQ(s.daily_scores.at(Date{2026, 12, 25}), 7);
}

// A text past its limit is cut between characters: a cut inside one would be saved as '?' and
// read back as another text.
TEST(Stats, ALongQuestionTextIsCutBetweenCharacters) {
    const std::string skull = "\xF0\x9F\x92\x80";
    const std::size_t max = kMaxQuestionText;
    // The character fits just, is cut in each of its three places, and starts at the limit.
    for (std::size_t before = max - 4; before <= max; ++before) {
        const std::string long_text = std::string(before, 'a') + skull + "bbbb";
        const std::size_t kept = before < max && before + skull.size() > max ? before : max;
        const std::string joined = long_text + " second line";
        EXPECT_EQ(question_text(question(long_text, "right")), joined.substr(0, kept)) << before;
    }
}

TEST(Stats, KeepsTheLastThousandGamesAndTheTotalsOfAll) {
    Stats s;
    for (int i = 0; i < 1005; ++i) {
        record_game(s, ordinary_game(i, 1, i));
    }
    ASSERT_EQ(s.games.size(), kKeptGames);
    EXPECT_EQ(s.games.front().score, 5);
    EXPECT_EQ(s.games.back().score, 1004);
    EXPECT_EQ(s.ordinary.games, 1005);
    EXPECT_EQ(s.ordinary.best, 1004);
}

// A full table of dates takes a scored round dated anywhere, the earliest included (a clock set
// back), dropping the earliest other date; the totals count every round the dates hold.
TEST(Stats, AScoredDailyRoundKeepsItsDateWhereverItFallsInAFullTable) {
    const auto daily_game = [](int year, int day) {
        FinishedGame f = ordinary_game(7, 1, 7);
        f.record.mode = GameMode::daily;
        f.daily_date = Date{year, 1, day};
        return f;
    };
    const struct {
        const char* when;
        int year;
        int day;
        Date dropped;  // the date that made room
    } kCases[] = {
        {"before every kept date", 1999, 1, Date{2000, 1, 1}},
        {"among them", 2000, 10, Date{2000, 1, 1}},
        {"after them", 9999, 1, Date{2000, 1, 1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.when);
        Stats s;
        for (std::size_t i = 0; i < kMaxDailyDates; ++i) {
            s.daily_scores[Date{2000 + static_cast<int>(i / 336), static_cast<int>(i / 28 % 12) + 1,
                                static_cast<int>(i % 28) + 1}] = 1;
        }
        s.daily_scores.erase(Date{2000, 1, 10});  // room for "among them" to be new, not kept
        s.daily_scores[Date{2100, 1, 1}] = 1;
        ASSERT_EQ(s.daily_scores.size(), kMaxDailyDates);
        record_game(s, daily_game(c.year, c.day));
        EXPECT_EQ(s.daily_scores.size(), kMaxDailyDates);
        EXPECT_EQ(s.daily_scores.count(Date{c.year, 1, c.day}), 1u);
        EXPECT_EQ(s.daily_scores.count(c.dropped), 0u);
        EXPECT_EQ(s.daily.games, 1);
    }
}

TEST(Stats, TheKeyIsTheQuestionsTextAndRightAnswerNotItsPlace) {
    const QuestionRecord a = question("Who directed Halloween (1978)?", "John Carpenter");
    EXPECT_EQ(question_key(a), question_key(a));
    EXPECT_EQ(question_key(a).size(), 16u);
    EXPECT_NE(question_key(a), question_key(question("Who directed Halloween (1978)?", "Wes")));
    EXPECT_NE(question_key(a),
              question_key(question("Who directed Halloween (2018)?", "John Carpenter")));
    QuestionRecord marked = a;
    marked[9] = "2";  // asked, and wrong answers in other places: the same question
    marked[4] = "other";
    EXPECT_EQ(question_key(marked), question_key(a));
    EXPECT_EQ(question_text(a), "Who directed Halloween (1978)? second line");
}

}  // namespace
}  // namespace ht
