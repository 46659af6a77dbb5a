// High-score start-up and the bank's test control.
#include "quiz/startup_elements.hpp"

#include "bank/question_bank.hpp"
#include "scores/high_scores.hpp"

namespace ht {

void initialize_scores::on_create() {
    scores_startup(game().scores, game().score_file, game().svc().storage);
}

void btn_testing::on_create() {
    set_sprite("btn_testing");
}

void btn_testing::on_release() {
    script_rewrite_database(game().bank, game().svc().storage);
}

}  // namespace ht
