// The quiz screen's presentation elements: the opening strip, background, indicators, flashes,
// the falling drop and the text panel. Each kind is a class named as the kind.
#pragma once

#include "quiz/game_element.hpp"

namespace ht {

// The opening strip: covers the screen at the start of a visit, swaps in the first question
// and background while covered, then clears.
class bg_fade final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
    void on_timer(int n) override;
};

class game_background final : public GameElement {
  public:
    void on_create() override;
};

class level_badge final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
};

class level_meter final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
};

// Idles slowly; spins fast for two seconds after each right answer.
class level_meter_top final : public GameElement {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

class right_counter final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
};

class thumbs_up final : public GameElement {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

class thumbs_down final : public GameElement {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

// Falls under gravity; after 120 steps it hands on to a successor above the screen and goes.
class blood_drop final : public GameElement {
  public:
    void on_create() override;
    void on_timer(int n) override;
};

// The panel behind the question text; no behaviour of its own.
class white_box final : public GameElement {
  public:
    void on_create() override;
};

// Registers every kind above and the quiz controller.
void register_quiz_screen_kinds(Runtime& rt);

}  // namespace ht
