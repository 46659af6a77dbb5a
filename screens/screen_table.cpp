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

#define HT_SCREEN(name) install_##name(game);
#include "screens/screen_list.hpp"
#undef HT_SCREEN
}

}  // namespace ht
