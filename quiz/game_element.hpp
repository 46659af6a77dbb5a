// Base for the game's element kinds: reaches the Game through the runtime.
#pragma once

#include "platform/runtime/element.hpp"
#include "platform/runtime/runtime.hpp"
#include "quiz/game.hpp"

namespace ht {

class GameElement : public Element {
  protected:
    Game& game() const { return static_cast<Game&>(rt().context()); }
    GameState& gs() const { return game().state; }
};

}  // namespace ht
