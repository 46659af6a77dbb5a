// The quiz screen, laid out for a phone held sideways: the question column on the left, the
// indicators down the right, the answers in a row at the bottom where the thumbs are.
#include "quiz/answer_controls.hpp"
#include "screens/quiz_elements.hpp"
#include "screens/screen_names.hpp"
#include "screens/screens.hpp"

namespace ht {

std::vector<Placement> game_screen_placements() {
    // The controls come before the controller, whose first draw shows and hides them.
    return {
        {"game_background", 0, 0},     {"white_box", 10, 4},
        {"blood_drop", 560, -40},      {"level_badge", 652, 4},
        {"level_meter_top", 668, 100}, {"level_meter", 676, 164},
        {"right_counter", 652, 410},   {"btn_A", 24, 394},
        {"btn_B", 180, 394},           {"btn_C", 336, 394},
        {"btn_D", 492, 394},           {"btn_true", 110, 394},
        {"btn_false", 340, 394},       {"btn_cheat", 24, 296},
        {"quiz_computer", 0, 0},
    };
}

void install_game(Game& game) {
    Runtime& rt = game.rt();
    register_answer_controls(rt);
    register_quiz_screen_kinds(rt);
    // The screen's own start-up seeds the random source once more.
    Screen quiz{screen::kGame, game_screen_placements(),
                [&game](Runtime& r) { game.svc().random.seed_from_clock(r.now()); }};
    quiz.pausable = true;
    rt.add_screen(std::move(quiz));
}

}  // namespace ht
