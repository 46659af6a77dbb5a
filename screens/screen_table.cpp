// The screen table: every screen of the game, installed in one place.
#include "screens/screen_table.hpp"

#include "quiz/startup_elements.hpp"
#include "screens/depths.hpp"
#include "screens/screens.hpp"
#include "screens/shared_elements.hpp"

namespace ht {

std::vector<std::string> music_names() {
    return {"intro"};
}

void install_screens(Game& game) {
    Runtime& rt = game.rt();
    register_shared_kinds(rt);
    rt.register_kind<initialize_scores>("initialize_scores", depth::kText);
    rt.register_kind<btn_testing>("btn_testing", depth::kControl);

    install_main(game);
    install_level_screens(game);
    install_game(game);
    install_help(game);
    install_highscores(game);
    install_winner(game);
    install_stats(game);
    install_daily(game);
}

}  // namespace ht
