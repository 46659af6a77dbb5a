// Which elements stand on which screen, in creation order.
#include "screens/screen_table.hpp"

namespace ht {

std::vector<std::string> music_names() {
    return {"intro"};
}

void install_screens(Game& game) {
    Runtime& rt = game.rt();
    const std::vector<std::string> names{"Main",    "adscreen", "level_2",    "level_3", "level_4",
                                         "level_5", "level_6",  "level_7",    "level_8", "level_9",
                                         "GAME",    "help",     "Highscores", "winner"};
    for (const auto& name : names) {
        rt.add_screen(Screen{name, {}});
    }
}

}  // namespace ht
