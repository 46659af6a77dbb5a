// Which elements stand on which screen, in creation order.
#include "screens/screen_table.hpp"

#include "quiz/answer_controls.hpp"
#include "quiz/resets.hpp"
#include "quiz/startup_elements.hpp"
#include "screens/depths.hpp"
#include "screens/fades.hpp"
#include "screens/quiz_elements.hpp"

namespace ht {

std::vector<std::string> music_names() {
    return {"intro"};
}

namespace {

// The quiz screen, laid out for a phone held sideways: the question column on the left, the
// indicators down the right, the answers in a row at the bottom where the thumbs are. The
// controls come before the controller, whose first draw shows and hides them.
Screen game_screen(Game& game) {
    return Screen{"GAME",
                  {
                      {"game_background", 0, 0},
                      {"white_box", 10, 4},
                      {"blood_drop", 560, -40},
                      {"level_badge", 652, 4},
                      {"level_meter_top", 668, 100},
                      {"level_meter", 676, 164},
                      {"right_counter", 652, 410},
                      {"btn_A", 24, 394},
                      {"btn_B", 180, 394},
                      {"btn_C", 336, 394},
                      {"btn_D", 492, 394},
                      {"btn_true", 110, 394},
                      {"btn_false", 340, 394},
                      {"btn_cheat", 24, 296},
                      {"quiz_computer", 0, 0},
                  },
                  // The screen's own start-up seeds the random source once more.
                  [&game](Runtime&) { game.svc().random.seed_from_clock(); }};
}

Screen main_screen(Game& game) {
    return Screen{"Main", {{"initialize_scores", 0, 0}}, [&game](Runtime&) {
                      reset_on_main_opening(game);
                      game.svc().display.keep_awake();
                  }};
}

}  // namespace

void install_screens(Game& game) {
    Runtime& rt = game.rt();
    register_answer_controls(rt);
    register_quiz_screen_kinds(rt);
    register_fades(rt);
    rt.register_kind<initialize_scores>("initialize_scores", depth::kText);
    rt.register_kind<btn_testing>("btn_testing", depth::kControl);

    rt.add_screen(main_screen(game));
    for (const char* name : {"adscreen", "level_2", "level_3", "level_4", "level_5", "level_6",
                             "level_7", "level_8", "level_9", "help", "Highscores", "winner"}) {
        rt.add_screen(Screen{name, {}, {}});
    }
    rt.add_screen(game_screen(game));
}

}  // namespace ht
