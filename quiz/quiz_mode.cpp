// The two modes' answers.
#include "quiz/quiz_mode.hpp"

#include "quiz/daily_picks.hpp"

namespace ht {

namespace {

class OrdinaryMode final : public QuizMode {
  public:
    GameMode stats_mode() const override { return GameMode::ordinary; }
    QuestionSource questions() const override { return QuestionSource::bank; }
    bool wrong_answer_ends_game() const override { return true; }
    bool enters_table() const override { return true; }
    bool raises_levels() const override { return true; }
    int round_length() const override { return 0; }
};

class DailyMode final : public QuizMode {
  public:
    GameMode stats_mode() const override { return GameMode::daily; }
    QuestionSource questions() const override { return QuestionSource::daily_picks; }
    bool wrong_answer_ends_game() const override { return false; }
    bool enters_table() const override { return false; }
    bool raises_levels() const override { return false; }
    int round_length() const override { return kDailyQuestions; }
};

const OrdinaryMode kOrdinary;
const DailyMode kDaily;

}  // namespace

const QuizMode& ordinary_mode() {
    return kOrdinary;
}

const QuizMode& daily_mode() {
    return kDaily;
}

}  // namespace ht
