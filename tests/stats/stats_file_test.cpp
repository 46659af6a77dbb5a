// stats.json: what a finished game adds, the round trip, the bounds, and files that must be
// left as they are.
#include "stats/stats_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/services/temp_folder.hpp"
#include "support/file_size_limit.hpp"

namespace ht {
namespace {

namespace fs = std::filesystem;

FinishedGame ordinary_game(int score, int level, int right, bool won = false) {
    FinishedGame f;
    f.record = {"2026-12-25T10:00:00Z", GameMode::ordinary, false, score, level, right, won, 1, 95};
    f.answered = right + (won ? 0 : 1);
    f.longest_run = right;
    return f;
}

QuestionRecord question(const std::string& q, const std::string& right) {
    return {q, "second line", " ", right, "w1", "w2", "w3", "1", "1", "1"};
}

TEST(StatsFile, AFinishedGameAddsItsDetailTotalsQuestionsAndDailyDate) {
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

TEST(StatsFile, WhatIsWrittenReadsBackAsTheSameStatistics) {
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

// A text past its limit is cut between characters: a cut inside one would be saved as '?' and
// read back as another text.
TEST(StatsFile, ALongTextIsCutBetweenCharactersAndReadsBackTheSame) {
    const std::string skull = "\xF0\x9F\x92\x80";
    const std::size_t max = kMaxQuestionText;
    // The character fits just, is cut in each of its three places, and starts at the limit.
    for (std::size_t before = max - 4; before <= max; ++before) {
        const std::string long_text = std::string(before, 'a') + skull + "bbbb";
        const std::size_t kept = before < max && before + skull.size() > max ? before : max;

        const std::string joined = long_text + " second line";
        EXPECT_EQ(question_text(question(long_text, "right")), joined.substr(0, kept)) << before;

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

TEST(StatsFile, KeepsTheLastThousandGamesAndTheTotalsOfAll) {
    Stats s;
    for (int i = 0; i < 1005; ++i) {
        record_game(s, ordinary_game(i, 1, i));
    }
    ASSERT_EQ(s.games.size(), kKeptGames);
    EXPECT_EQ(s.games.front().score, 5);
    EXPECT_EQ(s.games.back().score, 1004);
    EXPECT_EQ(s.ordinary.games, 1005);
    EXPECT_EQ(s.ordinary.best, 1004);
    // A file with more than its share (written by hand) reads as its last thousand.
    Stats more = s;
    more.games.insert(more.games.begin(), ordinary_game(9999, 1, 0).record);
    const ParsedStats back = parse_stats(serialize_stats(more));
    ASSERT_EQ(back.status, StatsRead::ok);
    EXPECT_EQ(back.stats.games, s.games);
}

TEST(StatsFile, RefusesTextItCannotTrust) {
    const std::string good = serialize_stats(Stats{});
    ASSERT_EQ(parse_stats(good).status, StatsRead::ok);
    struct Case {
        std::string text;
        StatsRead status;
    };
    const Case cases[] = {
        {"", StatsRead::damaged},
        {"{", StatsRead::damaged},
        {"[1,2]", StatsRead::damaged},
        {"{\"version\":1}", StatsRead::damaged},
        {"{\"version\":0,\"games\":[]}", StatsRead::damaged},
        {"{\"version\":\"1\"}", StatsRead::damaged},
        {good.substr(0, good.size() / 2), StatsRead::damaged},
        {R"({"version":1,"totals":{"ordinary":{"games":-1}}})", StatsRead::damaged},
        {R"({"version":1,"totals":{"games":1}})", StatsRead::damaged},
        {R"({"version":1,"totals":{"ordinary":{"levels":[[1]]}}})", StatsRead::damaged},
        {R"({"version":2,"something":"new"})", StatsRead::newer},
        {R"({"version":99})", StatsRead::newer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_stats(c.text).status, c.status) << c.text;
    }
    // The JSON itself: what a strict reader refuses, anywhere in the file.
    const auto with_text = [&](const std::string& json_text) {
        Stats one;
        one.questions["k"] = QuestionTally{"x", 1, 0};
        std::string t = serialize_stats(one);
        t.replace(t.find("\"x\""), 3, json_text);
        return t;
    };
    ASSERT_EQ(parse_stats(with_text("\"x\"")).status, StatsRead::ok);
    for (const std::string bad : {"\"\xC3\"", "\"\xED\xA0\x80\"", "\"a\tb\"", "\"\\x\"",
                                  "\"\\uDC00\"", "\"open", "1.5", "01", "\"x\" \"y\""}) {
        EXPECT_EQ(parse_stats(with_text(bad)).status, StatsRead::damaged) << bad;
    }
    EXPECT_EQ(parse_stats(good + "x").status, StatsRead::damaged);
    // Escapes read as the characters they stand for.
    const ParsedStats escaped = parse_stats(with_text(R"("\u00e9\ud83d\udc80 \"q\" \\ \/")"));
    ASSERT_EQ(escaped.status, StatsRead::ok);
    EXPECT_EQ(escaped.stats.questions.at("k").text, "\xC3\xA9\xF0\x9F\x92\x80 \"q\" \\ /");
    // One bad field anywhere spoils the file: a date that is no date, a negative count.
    std::string bad_date = good;
    bad_date.replace(bad_date.find("\"daily\":{}"), 10, "\"daily\":{\"2026-02-30\":3}");
    EXPECT_EQ(parse_stats(bad_date).status, StatsRead::damaged);
}

// A file written by an earlier version (tests/stats/data): it reads, and is written again byte
// for byte, so files move both ways between versions.
TEST(StatsFile, AFileWrittenBeforeReadsAndIsWrittenAgainByteForByte) {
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

// The reader's edges: white space, numbers at and past their bounds, escapes, UTF-8, order and
// repeats of keys, nesting, and text around the value.
TEST(StatsFile, TheReaderTakesValidJsonOfItsShapeAndRefusesTheRest) {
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
        {with("\"Plain\"", R"("\"P\\l\/\b\f\n\r\t\u0000\u00e9\u20AC\uFFFF")"), StatsRead::ok},
        {with("\"Plain\"", R"("\ud83d\udc80")"), StatsRead::ok},
        {with("\"Plain\"", R"("\udc80")"), StatsRead::damaged},
        {with("\"Plain\"", R"("\x")"), StatsRead::damaged},
        {with("\"Plain\"", R"("\u12")"), StatsRead::damaged},
        {with("\"01aa\"", R"("\u0030\u0031aa")"), StatsRead::ok},
        {with("\"Plain\"", "\"Pl\xC3\""), StatsRead::damaged},
        {with("\"Plain\"", "\"Pl\xC0\xAF\""), StatsRead::damaged},
        {with("\"Plain\"", "\"Pl\nain\""), StatsRead::damaged},
        {with("\"ordinary\",", "\"Ordinary\","), StatsRead::damaged},
        {with("\"2026-12-25\"", "\"2026-02-30\""), StatsRead::damaged},
        {with("\"asked\":1,\"missed\":0", "\"missed\":0,\"asked\":1"), StatsRead::ok},
        {with("\"asked\":1", "\"asked\":1,\"asked\":1"), StatsRead::damaged},
        {with("]]}", "],]}"), StatsRead::damaged},
        {"\xEF\xBB\xBF" + good, StatsRead::ok},  // nlohmann passes over a byte-order mark
        {good + "x", StatsRead::damaged},
        {good.substr(0, good.size() / 2), StatsRead::damaged},
        {"", StatsRead::damaged},
        {"null", StatsRead::damaged},
        {R"({"version":2,"new":[{"x":null}]})", StatsRead::newer},
        {R"({"new":[[[[[[[[1]]]]]]]],"version":2})", StatsRead::damaged},
        {R"({"version":2,"new":[[[[[[[[1]]]]]]]]})", StatsRead::newer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_stats(c.text).status, c.status) << c.text;
    }
    EXPECT_EQ(parse_stats(good).stats, sample);
}

TEST(StatsFile, DatesAreWrittenAsFormatDateWritesThem) {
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

TEST(StatsFile, TheKeyIsTheQuestionsTextAndRightAnswerNotItsPlace) {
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

struct StatsStorage : ::testing::Test {
    TempFolder dir{"ht-stats"};
    std::ostringstream log;
    Storage storage{dir.path(), log};
    fs::path file() const { return dir.path() / std::string(kStatsFileName); }
};

TEST_F(StatsStorage, AMissingFileIsCreatedAtTheFirstSaveAndReadBack) {
    Stats s;
    StatsFileState state;
    stats_startup(s, state, storage);
    EXPECT_FALSE(fs::exists(file()));
    record_game(s, ordinary_game(10, 2, 10));
    stats_save(s, state, storage);
    Stats again;
    StatsFileState again_state;
    stats_startup(again, again_state, storage);
    EXPECT_EQ(again, s);
    EXPECT_EQ(log.str(), "");
}

// A damaged, unreadable or newer file is never written over; the run keeps its statistics in
// memory and says so once.
TEST_F(StatsStorage, AFileItCannotTrustIsLeftAsItIs) {
    const std::string kinds[] = {"damaged", "newer", "unreadable"};
    for (const std::string& kind : kinds) {
        fs::remove(file());
        log.str("");
        if (kind == "unreadable") {
            std::ofstream(file()).put('{');
            fs::resize_file(file(), Storage::kMaxReadBytes + 1);  // sparse, so quick
        } else {
            std::ofstream(file()) << (kind == "newer" ? R"({"version":2})" : R"({"version":1,)");
        }
        const auto size = fs::file_size(file());
        const auto time = fs::last_write_time(file());
        Stats s;
        StatsFileState state;
        stats_startup(s, state, storage);
        record_game(s, ordinary_game(10, 2, 10));
        stats_save(s, state, storage);
        record_game(s, ordinary_game(20, 2, 15));
        stats_save(s, state, storage);
        EXPECT_EQ(fs::file_size(file()), size) << kind;
        EXPECT_EQ(fs::last_write_time(file()), time) << kind;
        EXPECT_EQ(s.ordinary.games, 2) << kind;
        const std::string said = log.str();
        EXPECT_NE(said.find(kind == "newer"     ? "newer version"
                            : kind == "damaged" ? "damaged"
                                                : "cannot read"),
                  std::string::npos)
            << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST_F(StatsStorage, AFailedSaveIsSaidOnceAndTriedAgainAtTheNextGame) {
    Stats s;
    StatsFileState state;
    stats_startup(s, state, storage);
    {
        test::FileSizeLimit limit(16);
        if (!limit.active()) {
            GTEST_SKIP() << "no file size limit here";
        }
        record_game(s, ordinary_game(10, 2, 10));
        stats_save(s, state, storage);
        record_game(s, ordinary_game(20, 2, 15));
        stats_save(s, state, storage);
    }
    EXPECT_TRUE(state.save_failed);
    const std::string said = log.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    stats_save(s, state, storage);
    EXPECT_FALSE(state.save_failed);
    Stats back;
    StatsFileState back_state;
    stats_startup(back, back_state, storage);
    EXPECT_EQ(back.ordinary.games, 2);
}

}  // namespace
}  // namespace ht
