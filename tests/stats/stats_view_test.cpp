// The statistics screen's placements and lines, and the share texts.
#include "stats/stats_view.hpp"

#include <gtest/gtest.h>

#include "stats/share_text.hpp"

namespace ht {
namespace {

constexpr Area kArea{100, 50, 400, 200};
constexpr double kBottom = kArea.y + kArea.h;

TEST(ScorePlot, NoScoresDrawNoAxesOrColumns) {
    const ScorePlot p = plot_scores({}, 1, kArea);
    EXPECT_TRUE(p.columns.empty());
    EXPECT_TRUE(p.value_ticks.empty());
    EXPECT_TRUE(p.game_ticks.empty());
}

TEST(ScorePlot, OneScoreStandsInTheMiddleAsTheBest) {
    const ScorePlot p = plot_scores({30}, 7, kArea);
    ASSERT_EQ(p.columns.size(), 1u);
    const PlotColumn& c = p.columns[0];
    EXPECT_DOUBLE_EQ(c.x + c.w / 2, kArea.x + kArea.w / 2);
    EXPECT_TRUE(c.best);
    // 30 on a 0..30 axis in steps of 10.
    EXPECT_EQ(p.top_value, 30);
    EXPECT_DOUBLE_EQ(c.top, kArea.y);
    ASSERT_EQ(p.value_ticks.size(), 4u);
    EXPECT_EQ(p.value_ticks.front().label, "0");
    EXPECT_DOUBLE_EQ(p.value_ticks.front().at, kBottom);
    EXPECT_EQ(p.value_ticks.back().label, "30");
    EXPECT_DOUBLE_EQ(p.value_ticks.back().at, kArea.y);
    ASSERT_EQ(p.game_ticks.size(), 1u);
    EXPECT_EQ(p.game_ticks[0].label, "7");
}

TEST(ScorePlot, FiftyScoresFillTheAreaInOrderWithTheLatestBestMarked) {
    std::vector<int> scores;
    for (int i = 0; i < 50; ++i) {
        scores.push_back(i == 10 || i == 40 ? 550 : i * 3);
    }
    const ScorePlot p = plot_scores(scores, 151, kArea);
    ASSERT_EQ(p.columns.size(), 50u);
    EXPECT_EQ(p.top_value, 600);
    for (std::size_t i = 0; i < p.columns.size(); ++i) {
        const PlotColumn& c = p.columns[i];
        EXPECT_GE(c.x, kArea.x);
        EXPECT_LE(c.x + c.w, kArea.x + kArea.w + 1e-9);
        EXPECT_GE(c.top, kArea.y);
        EXPECT_LE(c.top, kBottom);
        if (i > 0) {
            EXPECT_GT(c.x, p.columns[i - 1].x);
        }
        EXPECT_EQ(c.best, i == 40) << i;
    }
    EXPECT_DOUBLE_EQ(p.columns[40].top, kBottom - kArea.h * 550 / 600);
    EXPECT_LE(p.value_ticks.size(), 5u);
    ASSERT_EQ(p.game_ticks.size(), 3u);
    EXPECT_EQ(p.game_ticks.front().label, "151");
    EXPECT_EQ(p.game_ticks.back().label, "200");
}

// At every count the plot reads: columns of one width, inside the area and centred as a group,
// no wider than a tenth of the plot, and the best tag between the title and the columns.
TEST(ScorePlot, ReadsAtOneTwoTenAndFiftyGames) {
    for (const std::size_t n : {1u, 2u, 10u, 50u}) {
        SCOPED_TRACE(n);
        std::vector<int> scores;
        for (std::size_t i = 0; i < n; ++i) {
            scores.push_back(static_cast<int>(i * 37 % 90) + 5);
        }
        scores[n / 2] = 100;  // the highest, at the top of its axis
        const ScorePlot p = plot_scores(scores, 1, kArea);
        ASSERT_EQ(p.columns.size(), n);
        const double width = p.columns[0].w;
        EXPECT_LE(width, kArea.w / 10);
        const double first_left = p.columns.front().x;
        const double last_right = p.columns.back().x + p.columns.back().w;
        EXPECT_GE(first_left, kArea.x);
        EXPECT_LE(last_right, kArea.x + kArea.w + 1e-9);
        EXPECT_NEAR(first_left - kArea.x, kArea.x + kArea.w - last_right, 1e-9);
        for (const PlotColumn& c : p.columns) {
            EXPECT_DOUBLE_EQ(c.w, width);
        }
        const PlotColumn& best = p.columns[n / 2];
        EXPECT_TRUE(best.best);
        EXPECT_DOUBLE_EQ(best.top, kArea.y);
        EXPECT_EQ(p.best_tag.text, "best 100");
        EXPECT_GE(p.best_tag.y, p.title.y + kPlotLabelHeight);
        EXPECT_LE(p.best_tag.y + kPlotLabelHeight, best.top);
        EXPECT_GT(p.best_tag.x, kArea.x);
        EXPECT_LT(p.best_tag.x, kArea.x + kArea.w);
        EXPECT_LE(p.title.y + kPlotLabelHeight, kArea.y);
        // The game ticks stand under their columns.
        EXPECT_DOUBLE_EQ(p.game_ticks.front().at, first_left + width / 2);
    }
}

TEST(LevelBars, TheTallestFillsTheAreaAndEmptyLevelsStayFlat) {
    std::array<long long, kStatsLevels> levels{};
    levels[0] = 8;
    levels[2] = 2;
    const auto bars = level_bars(levels, kArea);
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_DOUBLE_EQ(bars[0].top, kArea.y);
    EXPECT_DOUBLE_EQ(bars[2].top, kBottom - kArea.h / 4);
    EXPECT_DOUBLE_EQ(bars[1].top, kBottom);
    EXPECT_EQ(bars[9].label, "10");
    EXPECT_LE(bars[9].x + bars[9].w, kArea.x + kArea.w);
}

TEST(StatsScreen, ShortensOnCharactersNotBytes) {
    EXPECT_EQ(shorten("short", 10), "short");
    EXPECT_EQ(shorten("exactly10!", 10), "exactly10!");
    EXPECT_EQ(shorten("The Texas Chain Saw Massacre", 12), "The Texas...");
    EXPECT_EQ(shorten("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 5),
              "\xC3\xA9\xC3\xA9...");
}

TEST(StatsScreen, TheMissedMostComeByMissesThenAsks) {
    Stats s;
    s.questions = {{"a", {"Asked a lot", 9, 2}},
                   {"b", {"Missed most", 3, 3}},
                   {"c", {"Never missed", 20, 0}},
                   {"d", {"Tied, asked less", 4, 2}}};
    const auto m = most_missed(s, 5, 40);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].text, "Missed most");
    EXPECT_EQ(m[1].text, "Asked a lot");
    EXPECT_EQ(m[2].text, "Tied, asked less");
    EXPECT_EQ(most_missed(s, 1, 40).size(), 1u);
}

TEST(StatsScreen, SummaryAndPlotCountOrdinaryGamesAndTheStreakByToday) {
    Stats s;
    EXPECT_FALSE(summarize(s, Date{2026, 12, 25}).any_games);
    for (int i = 0; i < 60; ++i) {
        s.games.push_back({"", GameMode::ordinary, false, i, 1, i, false, 0, 0});
        s.games.push_back({"", GameMode::daily, false, 5, 1, 5, false, 0, 0});
    }
    const auto scores = recent_scores(s);
    ASSERT_EQ(scores.size(), kPlottedGames);
    EXPECT_EQ(scores.front(), 10);
    EXPECT_EQ(scores.back(), 59);
    s.ordinary.games = 2;
    s.ordinary.score_sum = 15;
    s.daily_scores = {{Date{2026, 12, 24}, 4}, {Date{2026, 12, 25}, 6}};
    const auto sum = summarize(s, Date{2026, 12, 25});
    EXPECT_TRUE(sum.any_games);
    const auto value = [&](const std::string& label) {
        for (const auto& l : sum.lines) {
            if (l[0] == label) {
                return l[1];
            }
        }
        return std::string("missing");
    };
    EXPECT_EQ(value("Mean score"), "7.5");
    EXPECT_EQ(value("Day streak"), "2");
    EXPECT_EQ(value("Best streak"), "2");
}

TEST(ShareText, TheDailyLineShowsDateScoreAndMarksButNoQuestion) {
    const std::vector<bool> marks{true, false, true, true, true, true, true, false, true, true};
    EXPECT_EQ(daily_share_text(Date{2026, 12, 25}, marks, false),
              "Daily 2026-12-25: 8/10\n"
              "\xF0\x9F\x9F\xA9\xF0\x9F\x92\x80\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9"
              "\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9\xF0\x9F\x92\x80\xF0\x9F\x9F\xA9\xF0\x9F\x9F\xA9\n"
              "Horror Trivia");
    EXPECT_EQ(daily_share_text(Date{2026, 12, 25}, marks, true)
                  .rfind("Daily 2026-12-25: 8/10 (practice)\n", 0),
              0u);
}

TEST(ShareText, TheScoreLineGivesScoreLevelAndRating) {
    EXPECT_EQ(score_share_text(150, 6, 300),
              "Horror Trivia: I scored 150 and reached level 6. Better than your friend scores!");
    // The top band's message ends in a space on the score screen; not in a shared text.
    EXPECT_EQ(score_share_text(550, 10, 550),
              "Horror Trivia: I scored 550 and reached level 10. Genius! Do you do anything "
              "besides watch movies?");
    EXPECT_EQ(score_share_text(0, 1, 60),
              "Horror Trivia: my best score is 60. That is a good score.");
    EXPECT_EQ(score_share_text(0, 1, 0).rfind("Horror Trivia: no score yet.", 0), 0u);
}

}  // namespace
}  // namespace ht
