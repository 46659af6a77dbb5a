// The game state record: every field of the game in play under its own name.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace ht {

struct GameState {
    int current_score = 0;
    int current_level = 1;
    int numbercorrect = 0;
    int stillplaying = 0;  // 1 once the game has ended
    int doublescoreprevention = 0;
    int currentanswer = 0;
    int playeranswer = 0;
    // Text fields start as the number 0 and are never shown in that state.
    std::string questionline1 = "0";
    std::string questionline2 = "0";
    std::string questionline3 = "0";
    std::string answer_A = "0";
    std::string answer_B = "0";
    std::string answer_C = "0";
    std::string answer_D = "0";
    std::string answer_T = "0";
    std::string answer_type = "0";
    std::string question_used = "0";
    int anstype_realnumber = 0;
    double alphafadevalue = 1;
    int a = 0;
};

// Name-addressed access for scripts and tests.
struct GameStateField {
    std::string_view name;
    std::variant<int GameState::*, double GameState::*, std::string GameState::*> member;
};

std::span<const GameStateField> game_state_fields();
const GameStateField* find_game_state_field(std::string_view name);

}  // namespace ht
