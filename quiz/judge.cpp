// The judge. Effects on the quiz screen's elements are asked for by kind name, so this folder
// never depends on the screens that define them.
#include "quiz/judge.hpp"

#include <string>

#include "quiz/answer_codes.hpp"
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

void right_answer(Game& game) {
    GameState& s = game.state;
    Runtime& rt = game.rt();
    rt.set_timer("level_meter_top", 0, 1);
    s.numbercorrect += 1;
    s.current_score += s.current_level;
    if (s.numbercorrect % 10 == 0 && s.numbercorrect >= 10 && s.numbercorrect <= 90) {
        s.current_level = s.numbercorrect / 10 + 1;
        rt.show("btn_cheat");
        rt.create("fade_to_ad", 0, 0);
        rt.set_timer("fade_to_ad", 0, kLevelFadeDelay);
    }
    if (s.numbercorrect == kRightAnswersToWin) {
        script_update_hs(game.scores, game.score_file, s.current_score, game.svc().storage);
        s.stillplaying = 1;
        s.numbercorrect = 0;
        remove_other_controls(game);
        flash(game, "thumbs_up", 300, 200);
        flash(game, "thumbs_up", 450, 200);
        flash(game, "thumbs_up", 150, 200);
        rt.create("game_end_fade_winner", 0, 0);
    }
    s.a = 0;
    rt.set_timer("quiz_computer", 0, kFadeCycleDelay);
    flash(game, "thumbs_up", 300, 200);
}

void wrong_answer(Game& game) {
    GameState& s = game.state;
    Runtime& rt = game.rt();
    // One wrong answer in six is met with silence.
    const int sting = game.svc().random.irandom(5) + 1;
    if (sting <= 5) {
        game.svc().audio.play("lose" + std::to_string(sting), kLoseSoundPriority);
    }
    script_update_hs(game.scores, game.score_file, s.current_score, game.svc().storage);
    s.stillplaying = 1;
    s.numbercorrect = 0;
    remove_other_controls(game);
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
    if (s.playeranswer == s.currentanswer) {
        right_answer(game);
    } else {
        wrong_answer(game);
    }
}

}  // namespace ht
