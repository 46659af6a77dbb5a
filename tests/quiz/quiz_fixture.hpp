// The quiz rules on the real quiz screen layout: the real answer controls, and stand-ins for the
// screen's other elements, which the judge reaches by kind name.
#pragma once

#include <gtest/gtest.h>

#include "quiz/answer_controls.hpp"
#include "screens/screens.hpp"
#include "support/game_fixture.hpp"

namespace ht::test {

struct StandIn : Element {};

struct QuizRules : ::testing::Test, GameFixture {
    QuizRules() {
        register_answer_controls(rt());
        // The judge also creates flashes and fades by kind name.
        for (const char* kind : {"thumbs_up", "thumbs_down", "fade_to_ad", "game_end_fade",
                                 "game_end_fade_winner", "game_end_fade_daily"}) {
            rt().register_kind<StandIn>(kind, 0);
        }
        for (const Placement& p : game_screen_placements()) {
            if (!rt().has_kind(p.kind)) {
                rt().register_kind<StandIn>(p.kind, 0);
            }
        }
        rt().add_screen(Screen{"GAME", game_screen_placements()});
        rt().enter_screen("GAME");
    }
    Element& control(const char* kind) { return *rt().first(kind); }
};

}  // namespace ht::test
