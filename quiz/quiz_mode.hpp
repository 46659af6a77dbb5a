// A mode of the quiz screen: the few rules in which the daily round differs from the ordinary
// game. The judge and the draw ask the mode; nothing else tells the modes apart.
#pragma once

#include "stats/stats.hpp"

namespace ht {

// Where the questions come from: the bank, drawn at random and marked asked, or the day's
// picks in order, leaving the bank as it is.
enum class QuestionSource { bank, daily_picks };

class QuizMode {
  public:
    virtual ~QuizMode() = default;
    virtual GameMode stats_mode() const = 0;
    virtual QuestionSource questions() const = 0;
    // A wrong answer ends the game; otherwise it shows the right one and the game goes on.
    virtual bool wrong_answer_ends_game() const = 0;
    // The end of a game enters its score into the top-ten table (and so lights its awards).
    virtual bool enters_table() const = 0;
    // Ten right answers make a level, with its level screen, its awards and a new cheat.
    virtual bool raises_levels() const = 0;
    // Questions in a round; 0 for no fixed number.
    virtual int round_length() const = 0;
};

const QuizMode& ordinary_mode();
const QuizMode& daily_mode();

}  // namespace ht
