// The Game object: all state that outlives the screens, plus the runtime and the services.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "bank/question_record.hpp"
#include "bank/rotation.hpp"
#include "platform/runtime/runtime.hpp"
#include "platform/services/services.hpp"
#include "quiz/game_state.hpp"
#include "scores/score_table.hpp"

namespace ht {

class Game final : public RuntimeContext {
  public:
    Game(const SpriteCatalog& sprites, Services& services)
        : services_(services), runtime_(sprites, *this) {
        runtime_.set_overlay([this](DrawList& out) { services_.ads.draw_overlay(out); });
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A touch release at a point of the surface: the banner takes it if it lies on the banner,
    // else it goes to the screen's elements in the next step.
    void tap(double x, double y) {
        if (!services_.ads.take_tap(x, y)) {
            runtime_.queue_release(x, y);
        }
    }

    Runtime& rt() { return runtime_; }
    const Runtime& rt() const { return runtime_; }
    Services& svc() { return services_; }

    GameState state;
    BankTable bank;
    Rotation rotation;
    ScoreTable scores{};
    ScoreFileState score_file;
    double ad_x = 0;
    double ad_y = 0;

    // A key press: it goes to the screen's elements in the next step. M and S switch the music
    // and the effects wherever no switch control stands to take them.
    void key(std::string name);

    // Every field by its own name, for the script's state reply.
    nlohmann::ordered_json state_json() const;
    // Sets a field from text (test set-up); returns an error message when refused.
    std::optional<std::string> set_field(std::string_view field, std::string_view value);

  private:
    Services& services_;
    Runtime runtime_;
};

}  // namespace ht
