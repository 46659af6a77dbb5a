// The quiz screen's presentation elements: the opening strip, background, indicators, flashes,
// the falling drop and the text panel. Each kind is a class named as the kind.
#pragma once

#include "quiz/game_element.hpp"
#include "screens/fades.hpp"

namespace ht {

// The opening strip: covers the screen at the start of a visit, swaps in the first question
// and background while covered, then clears.
class bg_fade final : public Curtain {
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
    void on_draw(DrawContext& d) override;
};

class right_counter final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;
};

// A flash that plays once over the question and goes after 24 steps.
class Flash : public GameElement {
  public:
    explicit Flash(const char* sprite) : sprite_(sprite) {}
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(DrawContext& d) override;

  private:
    const char* sprite_;
};

class thumbs_up final : public Flash {
  public:
    thumbs_up() : Flash("spr_thumbsup") {}
};

class thumbs_down final : public Flash {
  public:
    thumbs_down() : Flash("spr_thumbsdown") {}
};

// Falls under gravity; after 120 steps it hands on to a successor above the screen and goes.
class blood_drop final : public GameElement {
  public:
    void on_create() override;
    void on_timer(int n) override;
    void on_draw(DrawContext& d) override;
};

// The panel behind the question text; no behaviour of its own.
class white_box final : public GameElement {
  public:
    void on_create() override;
};

// Registers every kind above and the quiz controller.
void register_quiz_screen_kinds(Runtime& rt);

}  // namespace ht
