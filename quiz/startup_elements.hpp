// Two elements with one behaviour each: the high-score start-up and the bank's test control.
#pragma once

#include "quiz/game_element.hpp"

namespace ht {

// Sets up the high-score table from its file when created.
class initialize_scores final : public GameElement {
  public:
    void on_create() override;
};

// A touch release writes the built-in question set afresh: every question is unused again.
class btn_testing final : public GameElement {
  public:
    bool pressable() const override { return true; }
    void on_create() override;
    void on_release() override;
};

}  // namespace ht
