// The judge. Effects on the quiz screen's elements are asked for by kind name, so this folder
// never depends on the screens that define them.
#include "quiz/judge.hpp"

#include <string>

#include "quiz/answer_codes.hpp"
#include "quiz/daily_round.hpp"
#include "quiz/question_report.hpp"
#include "scores/high_scores.hpp"

namespace ht {

namespace {

void remove_other_controls(Game& game) {
    for (int code = 1; code <= 6; ++code) {
        if (code != game.state.currentanswer) {
            game.rt().remove(answer_control_kind(code));
        }
    }
}

void flash(Game& game, const char* kind, double x, double y) {
    game.rt().create(kind, x, y);
}

// The game's end, whichever way it came: the score enters the table if the mode says so, the
// statistics learn the game, and no answer is taken any more.
void finish_game(Game& game, bool won) {
    GameState& s = game.state;
    if (game.mode().enters_table()) {
        script_update_hs(game.scores, game.score_file, s.current_score, game.svc().storage);
    }
    record_finished_game(game, won);
    s.stillplaying = 1;
    s.numbercorrect = 0;
    remove_other_controls(game);
}

// After a judged answer: the next question comes through the fade cycle, unless the round
// has had all its questions.
void next_question_or_end(Game& game) {
    const int length = game.mode().round_length();
    if (length > 0 && game.tally.answered >= length) {
        finish_game(game, game.tally.right == length);
        game.rt().create("game_end_fade_daily", 0, 0);
        return;
    }
    game.state.a = 0;
    game.rt().set_timer("quiz_computer", 0, kFadeCycleDelay);
}

void right_answer(Game& game) {
    GameState& s = game.state;
    Runtime& rt = game.rt();
    rt.set_timer("level_meter_top", 0, 1);
    s.numbercorrect += 1;
    s.current_score += s.current_level;
    if (game.mode().raises_levels() && s.numbercorrect % 10 == 0 && s.numbercorrect >= 10 &&
        s.numbercorrect <= 90) {
        s.current_level = s.numbercorrect / 10 + 1;
        rt.show("btn_cheat");
        rt.create("fade_to_ad", 0, 0);
        rt.set_timer("fade_to_ad", 0, kLevelFadeDelay);
    }
    if (s.numbercorrect == kRightAnswersToWin) {
        finish_game(game, true);
        flash(game, "thumbs_up", 300, 200);
        flash(game, "thumbs_up", 450, 200);
        flash(game, "thumbs_up", 150, 200);
        rt.create("game_end_fade_winner", 0, 0);
    }
    next_question_or_end(game);
    flash(game, "thumbs_up", 300, 200);
}

// The set of the day's question on show.
std::string daily_set_of(const Game& game) {
    const DailyRound& d = game.daily;
    return d.on_screen < d.question_sets.size() ? d.question_sets[d.on_screen]
                                                : std::string(kBuiltinSetId);
}

// The question just missed, as it was shown, for a report: the game's last, or one of the
// day's.
void keep_for_report(Game& game) {
    const bool daily = game.mode().questions() == QuestionSource::daily_picks;
    auto q =
        reported_question(game.state, game.tally.key, daily ? daily_set_of(game) : game.drawn_from);
    if (!q) {
        return;
    }
    if (game.mode().wrong_answer_ends_game()) {
        game.last_missed = std::move(q);
    } else {
        game.daily.missed.push_back(std::move(*q));
    }
}

void wrong_answer(Game& game) {
    Runtime& rt = game.rt();
    // One wrong answer in six is met with silence.
    const int sting = game.svc().random.irandom(kLoseStings) + 1;
    if (sting <= kLoseStings) {
        game.svc().audio.play("lose" + std::to_string(sting), kLoseSoundPriority);
    }
    if (!game.mode().wrong_answer_ends_game()) {
        // The reveal shows the right answer while the round goes on.
        flash(game, "thumbs_down", 300, 200);
        next_question_or_end(game);
        return;
    }
    finish_game(game, false);
    flash(game, "thumbs_down", 300, 200);
    rt.remove("white_box");
    rt.create("game_end_fade", 0, 0);
}

}  // namespace

void reveal_answer(Game& game, int code) {
    const std::string_view kind = answer_control_kind(code);
    if (!kind.empty()) {
        game.rt().set_speed(kind, kRevealSpeed);
    }
}

void script_check_answer(Game& game) {
    GameState& s = game.state;
    if (s.stillplaying != 0) {
        return;
    }
    reveal_answer(game, s.currentanswer);
    const bool right = s.playeranswer == s.currentanswer;
    if (!right) {
        keep_for_report(game);
    }
    game.tally.on_answer(right);
    if (right) {
        right_answer(game);
    } else {
        wrong_answer(game);
    }
}

}  // namespace ht
