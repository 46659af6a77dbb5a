// The quiz rules on a screen of the real answer controls and stand-ins for the screen's other
// elements, which the judge reaches by kind name.
#pragma once

#include <gtest/gtest.h>

#include "quiz/answer_controls.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {

struct StandIn : Element {};

struct QuizRules : ::testing::Test, GameFixture {
    QuizRules() {
        register_answer_controls(rt());
        for (const char* kind :
             {"quiz_computer", "level_meter_top", "thumbs_up", "thumbs_down", "fade_to_ad",
              "game_end_fade", "game_end_fade_winner", "white_box"}) {
            rt().register_kind<StandIn>(kind, 0);
        }
        rt().add_screen(Screen{"GAME",
                               {{"btn_A", 24, 394},
                                {"btn_B", 180, 394},
                                {"btn_C", 336, 394},
                                {"btn_D", 492, 394},
                                {"btn_true", 110, 394},
                                {"btn_false", 340, 394},
                                {"btn_cheat", 24, 296},
                                {"white_box", 10, 4},
                                {"level_meter_top", 668, 100},
                                {"quiz_computer", 0, 0}}});
        rt().enter_screen("GAME");
    }
    Element& control(const char* kind) { return *rt().first(kind); }
    // Puts a question of the given right answer on show, as a draw leaves it.
    void pose(int currentanswer) {
        gs().currentanswer = currentanswer;
        gs().doublescoreprevention = 0;
        const bool tf = currentanswer >= 5;
        for (const char* k : {"btn_A", "btn_B", "btn_C", "btn_D"}) {
            rt().first(k)->visible = !tf;
        }
        rt().first("btn_true")->visible = tf;
        rt().first("btn_false")->visible = tf;
    }
};

}  // namespace ht::test
