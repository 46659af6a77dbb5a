// The game's screens by name, and which level screen comes before a level.
#pragma once

#include <string>

namespace ht {

namespace screen {
inline constexpr const char* kMain = "Main";
inline constexpr const char* kGame = "GAME";
inline constexpr const char* kHelp = "help";
inline constexpr const char* kHighscores = "Highscores";
inline constexpr const char* kWinner = "winner";
inline constexpr const char* kFirstLevel = "adscreen";
inline constexpr const char* kStats = "stats";
inline constexpr const char* kDaily = "daily";
inline constexpr const char* kDailyResult = "daily_result";
inline constexpr const char* kSets = "sets";
}  // namespace screen

inline constexpr int kLevels = 10;

// The level screen shown before a level: adscreen for level 1, level_2 to level_10 after it;
// empty for a level out of range.
inline std::string level_screen_of(int level) {
    if (level == 1) {
        return screen::kFirstLevel;
    }
    if (level >= 2 && level <= kLevels) {
        return "level_" + std::to_string(level);
    }
    return {};
}

}  // namespace ht
