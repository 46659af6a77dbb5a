// The six answer controls and the cheat. The kinds share one behaviour, so they share one
// base; each kind keeps its own class, named as the kind.
#pragma once

#include <string>
#include <string_view>

#include "quiz/game_element.hpp"

namespace ht {

// The words of an answer code as the player saw them (the layout has put each answer's letter in
// front of it); empty for no answer.
std::string answer_words(const GameState& s, int code);

class AnswerControl : public GameElement {
  public:
    bool pressable() const override { return true; }
    AnswerControl(int code, std::string_view sprite, std::string_view key,
                  std::string_view digit = {})
        : code_(code), sprite_(sprite), key_(key), digit_(digit) {}

    void on_create() override;
    void on_step() override;
    void on_release() override;
    // Desktop keys: the control's letter or number (A to D, 1 to 4), or T / F.
    void on_key(std::string_view key) override;
    void on_draw(DrawContext& d) override;
    bool is_first_focus() const override { return true; }
    std::string label() const override;
    int code() const { return code_; }

  private:
    void take_answer();

    int code_;
    std::string_view sprite_;
    std::string_view key_;
    std::string_view digit_;
};

// clang-format off
class btn_A final : public AnswerControl { public: btn_A() : AnswerControl(1, "spr_A", "A", "1") {} };
class btn_B final : public AnswerControl { public: btn_B() : AnswerControl(2, "spr_B", "B", "2") {} };
class btn_C final : public AnswerControl { public: btn_C() : AnswerControl(3, "spr_C", "C", "3") {} };
class btn_D final : public AnswerControl { public: btn_D() : AnswerControl(4, "spr_D", "D", "4") {} };
class btn_true final : public AnswerControl {
public: btn_true() : AnswerControl(5, "spr_TRUE2", "T") {} };
class btn_false final : public AnswerControl {
public: btn_false() : AnswerControl(6, "spr_FALSE2", "F") {} };
// clang-format on

// One look at the right answer per level; it does not answer.
class btn_cheat final : public GameElement {
  public:
    bool pressable() const override { return true; }
    void on_create() override;
    void on_release() override;
    // E (the eye), through the same handler as a touch.
    void on_key(std::string_view key) override;
    std::string label() const override { return "Cheat: show the right answer"; }
};

// Registers the seven controls (depth: in front of the quiz text's panel, behind the flashes).
void register_answer_controls(Runtime& rt);

}  // namespace ht
