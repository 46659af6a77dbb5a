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
#include "quiz/game_tally.hpp"
#include "quiz/question_sets.hpp"
#include "quiz/quiz_mode.hpp"
#include "scores/score_table.hpp"
#include "stats/stats_file.hpp"

namespace ht {

class Game final : public RuntimeContext {
  public:
    Game(const SpriteCatalog& sprites, Services& services)
        : services_(services), runtime_(sprites, *this) {
        runtime_.set_overlay([this](DrawList& out) {
            services_.ads.draw_overlay(out);
            if (runtime_.held()) {
                draw_pause_panel(out);
            }
        });
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A touch release at a point of the surface: the banner takes it if it lies on the banner,
    // else it goes to the screen's elements in the next step.
    // While the game is held, a touch only lets it go on.
    void tap(double x, double y) {
        if (runtime_.held()) {
            resume();
        } else if (!services_.ads.take_tap(x, y)) {
            runtime_.queue_release(x, y);
        }
    }

    Runtime& rt() { return runtime_; }
    const Runtime& rt() const { return runtime_; }
    Services& svc() { return services_; }

    GameState state;
    BankTable bank;
    // The sets beside the built-in one, and which sets the draws take from.
    SetShelf shelf;
    std::string drawn_from;  // the set of the question on show (its id), for a report
    // The question that ended the last game, for the score screen's report (none after a win).
    std::optional<ReportedQuestion> last_missed;
    Rotation rotation;
    ScoreTable scores{};
    ScoreFileState score_file;
    double ad_x = 0;
    double ad_y = 0;
    // Statistics across runs, and what they learn from the game in play.
    Stats stats;
    StatsFileState stats_file;
    GameTally tally;
    DailyRound daily;

    const QuizMode& mode() const { return *mode_; }
    void set_mode(const QuizMode& mode) { mode_ = &mode; }
    // The player's local date (or the one a script set).
    Date today() const;

    // A key press: it goes to the screen's elements in the next step. M and S switch the music
    // and the effects wherever no switch control stands to take them. Pause (the gamepad's
    // Start) holds the quiz screen; while held, Pause, Return, Space or Escape go on and every
    // other key is dropped.
    void key(std::string name);

    // Every field by its own name, for the script's state reply.
    nlohmann::ordered_json state_json() const;
    // Sets a field from text (test set-up); returns an error message when refused.
    std::optional<std::string> set_field(std::string_view field, std::string_view value);

  private:
    void hold();
    void resume();
    void draw_pause_panel(DrawList& out) const;

    Services& services_;
    Runtime runtime_;
    const QuizMode* mode_ = &ordinary_mode();
};

}  // namespace ht
