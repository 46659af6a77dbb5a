// stats.json's text: the round trip, files written before, the reader's edges and the dates.
#include "stats/stats_json.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "stats/stats_fixture.hpp"

namespace ht {
namespace {

using test::ordinary_game;

TEST(StatsJson, WhatIsWrittenReadsBackAsTheSameStatistics) {
    Stats s;
    FinishedGame a = ordinary_game(550, 10, 100, true);
    a.asked = {{"00ff", "A \"quoted\" line, with UTF-8: \xC3\xA9t\xC3\xA9", false}};
    record_game(s, a);
    FinishedGame d;
    d.record = {"2026-12-26T08:00:00Z", GameMode::daily, true, 3, 1, 3, false, 1, 40};
    record_game(s, d);
    const ParsedStats back = parse_stats(serialize_stats(s));
    ASSERT_EQ(back.status, StatsRead::ok);
    EXPECT_EQ(back.stats, s);
}

// A text past its limit is read cut between characters, and reads back the same.
TEST(StatsJson, ALongTextIsCutBetweenCharactersAndReadsBackTheSame) {
    const std::string skull = "\xF0\x9F\x92\x80";
    const std::size_t max = kMaxQuestionText;
    // The character fits just, is cut in each of its three places, and starts at the limit.
    for (std::size_t before = max - 4; before <= max; ++before) {
        const std::string long_text = std::string(before, 'a') + skull + "bbbb";
        const std::size_t kept = before < max && before + skull.size() > max ? before : max;

        Stats s;
        FinishedGame g = ordinary_game(3, 1, 3);
        g.asked = {{"00ff", long_text, false}};
        g.record.when = std::string(30, '2') + skull;
        record_game(s, g);
        const ParsedStats read = parse_stats(serialize_stats(s));
        ASSERT_EQ(read.status, StatsRead::ok);
        EXPECT_EQ(read.stats.questions.at("00ff").text, long_text.substr(0, kept)) << before;
        EXPECT_EQ(read.stats.games.at(0).when, std::string(30, '2')) << before;
        const ParsedStats again = parse_stats(serialize_stats(read.stats));
        ASSERT_EQ(again.status, StatsRead::ok);
        EXPECT_EQ(again.stats, read.stats) << before;
    }
}

// A file with more than its share of games (written by hand) reads as its last thousand.
TEST(StatsJson, AFileWithMoreGamesThanAreKeptReadsAsTheLastThousand) {
    Stats s;
    for (int i = 0; i < 1005; ++i) {
        record_game(s, ordinary_game(i, 1, i));
    }
    ASSERT_EQ(s.games.size(), kKeptGames);
    Stats more = s;
    more.games.insert(more.games.begin(), ordinary_game(9999, 1, 0).record);
    const ParsedStats back = parse_stats(serialize_stats(more));
    ASSERT_EQ(back.status, StatsRead::ok);
    EXPECT_EQ(back.stats.games, s.games);
}

// A file written by an earlier version (tests/stats/data): it reads, and is written again byte
// for byte, so files move both ways between versions.
TEST(StatsJson, AFileWrittenBeforeReadsAndIsWrittenAgainByteForByte) {
    std::ifstream in(std::string(HT_SOURCE_DIR) + "/tests/stats/data/stats_written_v1.json",
                     std::ios::binary);
    ASSERT_TRUE(in);
    const std::string before{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const ParsedStats read = parse_stats(before);
    ASSERT_EQ(read.status, StatsRead::ok);
    const Stats& s = read.stats;
    ASSERT_EQ(s.games.size(), 5u);
    EXPECT_EQ(s.games[0], (GameRecord{"2026-10-31T23:59:59Z", GameMode::ordinary, false, 550, 10,
                                      100, true, 3, 1800}));
    EXPECT_TRUE(s.games[3].practice);
    EXPECT_EQ(s.games[3].mode, GameMode::daily);
    EXPECT_EQ(s.daily.levels[0], 3);
    EXPECT_EQ(s.daily_scores.at(Date{2026, 12, 24}), 0);
    EXPECT_EQ(s.questions.at("00000000000000ff").text,
              "A \"quoted\" title, a back\\slash, a tab\tand a bell\x07");
    EXPECT_EQ(
        s.questions.at("fedcba9876543210"),
        (QuestionTally{"Caf\xC3\xA9 of the dead: H\xC3\xA4xan (1922) \xF0\x9F\x92\x80", 2, 1}));
    EXPECT_EQ(serialize_stats(s), before);
}

// The reader takes valid JSON of its one shape and refuses the rest, anywhere in the file:
// white space, numbers at and past their bounds, escapes, UTF-8, order and repeats of keys,
// nesting, the shape and the version, and text around the value.
TEST(StatsJson, TheReaderTakesValidJsonOfItsShapeAndRefusesTheRest) {
    Stats sample;
    FinishedGame g = ordinary_game(30, 3, 20, false);
    g.asked = {{"00ff", "Caf\xC3\xA9, H\xC3\xA4xan \xF0\x9F\x92\x80 and a DEL \x7F", false},
               {"01aa", "Plain", true}};
    g.daily_date = Date{2026, 12, 25};
    record_game(sample, g);
    const std::string good = serialize_stats(sample);
    const auto with = [&](std::string_view from, std::string_view to) {
        std::string t = good;
        const auto at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? t : t.replace(at, from.size(), to);
    };
    // White space of every kind between the values (the sample has no escaped quote).
    std::string spaced;
    bool in_string = false;
    for (const char c : good) {
        in_string = c == '"' ? !in_string : in_string;
        spaced += c;
        if (!in_string && (c == ',' || c == ':' || c == '[' || c == '{')) {
            spaced += " \t\r\n";
        }
    }
    struct Case {
        std::string text;
        StatsRead status;
    };
    const Case cases[] = {
        {good, StatsRead::ok},
        {serialize_stats(Stats{}), StatsRead::ok},
        {spaced, StatsRead::ok},
        {good + " \n", StatsRead::ok},
        {with("\"asked\":1", "\"asked\":1000000000000"), StatsRead::ok},
        {with("\"asked\":1", "\"asked\":1000000000001"), StatsRead::damaged},
        {with("\"asked\":1", "\"asked\":123456789012345678"), StatsRead::damaged},
        {with("\"asked\":1", "\"asked\":1234567890123456789"), StatsRead::damaged},
        {with("\"asked\":1", "\"asked\":123456789012345678901"), StatsRead::damaged},
        {with("\"asked\":1", "\"asked\":-0"), StatsRead::ok},
        {with("\"asked\":1", "\"asked\":1e0"), StatsRead::damaged},
        {with("\"asked\":1", "\"asked\":01"), StatsRead::damaged},
        {with("\"Plain\"", "1.5"), StatsRead::damaged},
        {with("\"Plain\"", R"("\"P\\l\/\b\f\n\r\t\u0000\u00e9\u20AC\uFFFF")"), StatsRead::ok},
        {with("\"Plain\"", R"("\ud83d\udc80")"), StatsRead::ok},
        {with("\"Plain\"", R"("\udc80")"), StatsRead::damaged},
        {with("\"Plain\"", R"("\x")"), StatsRead::damaged},
        {with("\"Plain\"", R"("\u12")"), StatsRead::damaged},
        {with("\"01aa\"", R"("\u0030\u0031aa")"), StatsRead::ok},
        {with("\"Plain\"", "\"Pl\xC3\""), StatsRead::damaged},
        {with("\"Plain\"", "\"Pl\xC0\xAF\""), StatsRead::damaged},
        {with("\"Plain\"", "\"\xED\xA0\x80\""), StatsRead::damaged},  // an encoded surrogate
        {with("\"Plain\"", "\"Pl\nain\""), StatsRead::damaged},
        {with("\"Plain\"", "\"a\tb\""), StatsRead::damaged},
        {with("\"Plain\"", "\"open"), StatsRead::damaged},
        {with("\"Plain\"", "\"x\" \"y\""), StatsRead::damaged},
        {with("\"ordinary\",", "\"Ordinary\","), StatsRead::damaged},
        {with("\"2026-12-25\"", "\"2026-02-30\""), StatsRead::damaged},
        {with("\"asked\":1,\"missed\":0", "\"missed\":0,\"asked\":1"), StatsRead::ok},
        {with("\"asked\":1", "\"asked\":1,\"asked\":1"), StatsRead::damaged},
        {with("]]}", "],]}"), StatsRead::damaged},
        {"\xEF\xBB\xBF" + good, StatsRead::ok},  // nlohmann passes over a byte-order mark
        {good + "x", StatsRead::damaged},
        {good.substr(0, good.size() / 2), StatsRead::damaged},
        {"", StatsRead::damaged},
        {"{", StatsRead::damaged},
        {"null", StatsRead::damaged},
        {"[1,2]", StatsRead::damaged},
        {"{\"version\":1}", StatsRead::damaged},
        {"{\"version\":0,\"games\":[]}", StatsRead::damaged},
        {"{\"version\":\"1\"}", StatsRead::damaged},
        {R"({"version":1,"totals":{"ordinary":{"games":-1}}})", StatsRead::damaged},
        {R"({"version":1,"totals":{"games":1}})", StatsRead::damaged},
        {R"({"version":1,"totals":{"ordinary":{"levels":[[1]]}}})", StatsRead::damaged},
        {R"({"version":2,"something":"new"})", StatsRead::newer},
        {R"({"version":99})", StatsRead::newer},
        {R"({"version":2,"new":[{"x":null}]})", StatsRead::newer},
        {R"({"new":[[[[[[[[1]]]]]]]],"version":2})", StatsRead::damaged},
        {R"({"version":2,"new":[[[[[[[[1]]]]]]]]})", StatsRead::newer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_stats(c.text).status, c.status) << c.text;
    }
    EXPECT_EQ(parse_stats(good).stats, sample);
    // Escapes read as the characters they stand for.
    const ParsedStats escaped =
        parse_stats(with("\"Plain\"", R"("\u00e9\ud83d\udc80 \"q\" \\ \/")"));
    ASSERT_EQ(escaped.status, StatsRead::ok);
    EXPECT_EQ(escaped.stats.questions.at("01aa").text, "\xC3\xA9\xF0\x9F\x92\x80 \"q\" \\ /");
}

TEST(StatsJson, DatesAreWrittenAsFormatDateWritesThem) {
    Stats s;
    for (const Date d : {Date{1970, 1, 1}, Date{2026, 12, 25}, Date{9999, 12, 31}, Date{5, 3, 7},
                         Date{10000, 1, 1}, Date{-1, 1, 1}, Date{2026, 100, 1}}) {
        s.daily_scores[d] = 1;
    }
    const std::string text = serialize_stats(s);
    for (const auto& [date, score] : s.daily_scores) {
        EXPECT_NE(text.find("\"" + format_date(date) + "\":1"), std::string::npos)
            << format_date(date);
    }
}

}  // namespace
}  // namespace ht
