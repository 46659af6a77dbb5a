// The field table of the game state record.
#include "quiz/game_state.hpp"

#include <array>

namespace ht {

namespace {
const std::array<GameStateField, 20> kFields{{
    {"current_score", &GameState::current_score},
    {"current_level", &GameState::current_level},
    {"numbercorrect", &GameState::numbercorrect},
    {"stillplaying", &GameState::stillplaying},
    {"doublescoreprevention", &GameState::doublescoreprevention},
    {"currentanswer", &GameState::currentanswer},
    {"playeranswer", &GameState::playeranswer},
    {"questionline1", &GameState::questionline1},
    {"questionline2", &GameState::questionline2},
    {"questionline3", &GameState::questionline3},
    {"answer_A", &GameState::answer_A},
    {"answer_B", &GameState::answer_B},
    {"answer_C", &GameState::answer_C},
    {"answer_D", &GameState::answer_D},
    {"answer_T", &GameState::answer_T},
    {"answer_type", &GameState::answer_type},
    {"question_used", &GameState::question_used},
    {"anstype_realnumber", &GameState::anstype_realnumber},
    {"alphafadevalue", &GameState::alphafadevalue},
    {"a", &GameState::a},
}};
}  // namespace

std::span<const GameStateField> game_state_fields() {
    return kFields;
}

const GameStateField* find_game_state_field(std::string_view name) {
    for (const auto& f : kFields) {
        if (f.name == name) {
            return &f;
        }
    }
    return nullptr;
}

}  // namespace ht
