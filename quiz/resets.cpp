// The five resets of the game state: which fields each one writes, and to what.
#include "quiz/resets.hpp"

namespace ht {

namespace {

void clear_question(Game& game) {
    GameState& s = game.state;
    s.stillplaying = 0;
    s.doublescoreprevention = 0;
    s.currentanswer = 0;
    s.playeranswer = 0;
    for (std::string* f :
         {&s.questionline1, &s.questionline2, &s.questionline3, &s.answer_A, &s.answer_B,
          &s.answer_C, &s.answer_D, &s.answer_T, &s.answer_type, &s.question_used}) {
        *f = "0";
    }
    game.bank.totalnumberofquestions = 0;
    game.bank.numberofusedquestions = 0;
}

}  // namespace

void reset_on_quiz_opening(Game& game) {
    clear_question(game);
    game.state.alphafadevalue = 1;
    game.state.a = 0;
}

void reset_on_main_opening(Game& game) {
    clear_question(game);
    game.state.current_level = 1;
    game.state.numbercorrect = 0;
}

void reset_for_new_game(Game& game) {
    game.state.current_score = 0;
    game.state.current_level = 1;
    game.state.numbercorrect = 0;
}

void reset_score(Game& game) {
    game.state.current_score = 0;
}

}  // namespace ht
