// Tells a screen reader what the game shows: each screen's name, each question with its
// answers once it stands still, the result of an answer, the level and the score; and keeps
// its buttons in step with the shown controls. It only reads the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/announcer.hpp"
#include "quiz/game.hpp"

namespace ht {

class Narrator {
  public:
    // Listens after every step of the game's runtime.
    Narrator(Game& game, Announcer& out);
    Narrator(const Narrator&) = delete;
    Narrator& operator=(const Narrator&) = delete;

    void after_step();

  private:
    void tell_screen();
    void tell_question();
    void tell_result();
    void update_controls();

    Game& game_;
    Announcer& out_;
    std::string screen_;
    std::string question_;  // the last question told
    std::string seen_;      // the question on show, and since when
    std::int64_t seen_at_ = 0;
    int taken_ = 0;  // doublescoreprevention at the last step
    std::vector<ControlButton> controls_;
};

// The press of a screen reader's button: a release on that control, as a touch gives it.
void press_control(Game& game, const std::string& kind, int index);
// A screen reader's focus on one of those buttons: the game's focus follows, shown, so a
// sighted helper sees where it is and the keys go on from there.
void focus_control(Game& game, const std::string& kind, int index);

}  // namespace ht
