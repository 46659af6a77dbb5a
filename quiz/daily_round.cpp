// Game starts and ends as the statistics see them.
#include "quiz/daily_round.hpp"

#include "quiz/daily_picks.hpp"
#include "quiz/resets.hpp"

namespace ht {

void start_ordinary_game(Game& game) {
    game.set_mode(ordinary_mode());
    game.tally = {};
    game.last_missed.reset();
}

void ensure_stats_loaded(Game& game) {
    stats_startup(game.stats, game.stats_file, game.svc().storage);
}

void start_daily_round(Game& game) {
    ensure_stats_loaded(game);
    std::vector<const QuestionSet*> shipped;
    for (const QuestionSet& set : shelf_sets(game)) {
        shipped.push_back(&set);
    }
    const DailyPool pool = daily_question_pool(shipped);
    DailyRound round;
    round.date = game.today();
    round.practice = game.stats.daily_scores.contains(round.date);
    if (static_cast<int>(pool.records.size()) >= kDailyQuestions) {
        for (const int i : daily_picks(round.date, static_cast<int>(pool.records.size()))) {
            round.questions.push_back(pool.records[static_cast<std::size_t>(i)]);
            round.question_sets.push_back(pool.sets[static_cast<std::size_t>(i)]);
        }
    }
    game.daily = std::move(round);
    game.set_mode(daily_mode());
    reset_for_new_game(game);
    game.tally = {};
}

void record_finished_game(Game& game, bool won) {
    ensure_stats_loaded(game);
    const GameState& s = game.state;
    const GameTally& t = game.tally;
    const bool daily = game.mode().stats_mode() == GameMode::daily;
    FinishedGame f;
    f.record.when = game.svc().calendar.now_utc();
    f.record.mode = game.mode().stats_mode();
    f.record.practice = daily && game.daily.practice;
    f.record.score = s.current_score;
    f.record.level = s.current_level;
    f.record.right = t.right;
    f.record.won = won;
    f.record.cheats = t.cheats;
    const std::int64_t steps = t.start_step ? game.rt().now() - *t.start_step : 0;
    f.record.seconds = static_cast<int>(std::max<std::int64_t>(0, steps) / kStepsPerSecond);
    f.answered = t.answered;
    f.longest_run = t.longest_run;
    f.asked = t.asked;
    if (daily && !game.daily.practice) {
        f.daily_date = game.daily.date;
    }
    record_game(game.stats, f);
    stats_save(game.stats, game.stats_file, game.svc().storage);
    if (daily) {
        DailyRound& d = game.daily;
        d.finished = true;
        d.score = s.current_score;
        d.marks.clear();
        for (const AskedQuestion& q : t.asked) {
            d.marks.push_back(q.right);
        }
        d.streak = day_streak(game.stats.daily_scores, d.date);
        d.best_streak = best_day_streak(game.stats.daily_scores);
    }
    game.tally = {};
}

}  // namespace ht
