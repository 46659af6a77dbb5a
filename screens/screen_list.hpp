// The game's screens in install order. Adding a screen is its own file,
// `screens/<name>_screen.cpp` defining `install_<name>(Game&)`, and one line here.
// (No include guard: screens.hpp and the screen table each read it with their own HT_SCREEN.)
HT_SCREEN(main)
HT_SCREEN(level_screens)
HT_SCREEN(game)
HT_SCREEN(help)
HT_SCREEN(highscores)
HT_SCREEN(winner)
HT_SCREEN(stats)
HT_SCREEN(daily)
HT_SCREEN(sets)
