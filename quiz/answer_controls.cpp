// Answer controls: an answer is taken once per question, only from a shown control.
#include "quiz/answer_controls.hpp"

#include "platform/runtime/runtime.hpp"
#include "platform/runtime/tolerance.hpp"
#include "quiz/answer_codes.hpp"
#include "quiz/judge.hpp"

namespace ht {

void AnswerControl::on_create() {
    set_sprite(sprite_);
    frame = 0;
    speed = 0;
}

void AnswerControl::on_step() {
    if (nearly_equal(frame, kRevealLastFrame)) {
        speed = 0;
        frame = 0;
    }
}

// Reduced motion: the reveal shows its last frame, lit, for as long as it plays.
void AnswerControl::on_draw(DrawContext& d) {
    if (speed > 0 && rt().reduced_motion()) {
        d.sprite(sprite_id(), static_cast<int>(kRevealLastFrame), x, y, alpha);
    } else {
        Element::on_draw(d);
    }
}

std::string answer_words(const GameState& s, int code) {
    switch (code) {
        case 1:
            return s.answer_A;
        case 2:
            return s.answer_B;
        case 3:
            return s.answer_C;
        case 4:
            return s.answer_D;
        case 5:
            return "True";
        case 6:
            return "False";
        default:
            return "";
    }
}

std::string AnswerControl::label() const {
    return answer_words(gs(), code_);
}

void AnswerControl::take_answer() {
    // A release reaches hidden controls too; they must not answer.
    if (!visible || gs().doublescoreprevention != 0) {
        return;
    }
    gs().doublescoreprevention = 1;
    gs().playeranswer = code_;
    script_check_answer(game());
}

void AnswerControl::on_release() {
    take_answer();
}

void AnswerControl::on_key(std::string_view key) {
    if (key == key_ || (!digit_.empty() && key == digit_)) {
        take_answer();
    }
}

void btn_cheat::on_create() {
    set_sprite("spr_cheat");
    frame = 0;
    speed = 0;
}

void btn_cheat::on_release() {
    if (visible) {
        reveal_answer(game(), gs().currentanswer);
        game().tally.cheats += 1;
    }
    visible = false;
}

void btn_cheat::on_key(std::string_view key) {
    // E for the eye: C already answers C.
    if (key == "E") {
        on_release();
    }
}

void register_answer_controls(Runtime& rt) {
    constexpr int kDepth = -10;
    rt.register_kind<btn_A>("btn_A", kDepth);
    rt.register_kind<btn_B>("btn_B", kDepth);
    rt.register_kind<btn_C>("btn_C", kDepth);
    rt.register_kind<btn_D>("btn_D", kDepth);
    rt.register_kind<btn_true>("btn_true", kDepth);
    rt.register_kind<btn_false>("btn_false", kDepth);
    rt.register_kind<btn_cheat>("btn_cheat", kDepth);
}

}  // namespace ht
