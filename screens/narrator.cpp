// The screen reader's lines and buttons, read off the game after each step.
#include "screens/narrator.hpp"

#include <string_view>

#include "quiz/answer_codes.hpp"
#include "quiz/answer_controls.hpp"
#include "scores/awards.hpp"
#include "screens/screen_names.hpp"
#include "screens/sets_view.hpp"
#include "stats/day_streak.hpp"

namespace ht {

namespace {

// A question is told once it has stood still this long: the opening strip draws a second one
// two steps after the first.
constexpr std::int64_t kSettleSteps = 3;  // steps
constexpr int kScoresTold = 7;            // the lines the score screen shows

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

std::string level_and_score(const GameState& s) {
    return "Level " + std::to_string(s.current_level) + ". Score " +
           std::to_string(s.current_score) + ".";
}

}  // namespace

Narrator::Narrator(Game& game, Announcer& out) : game_(game), out_(out) {
    game_.rt().set_after_step([this] { after_step(); });
}

void Narrator::after_step() {
    const Runtime& rt = game_.rt();
    if (rt.screen() != screen_) {
        screen_ = rt.screen();
        question_.clear();
        seen_.clear();
        taken_ = game_.state.doublescoreprevention;
        tell_screen();
    }
    if (screen_ == screen::kGame) {
        tell_result();
        tell_question();
    }
    update_controls();
}

void Narrator::tell_screen() {
    const GameState& s = game_.state;
    if (screen_ == screen::kMain) {
        out_.say("Horror Trivia. Main menu.");
    } else if (screen_ == screen::kGame) {
        out_.say("Quiz. " + level_and_score(s));
    } else if (screen_ == screen::kHelp) {
        out_.say(
            "How to play. Pick the right answer. There are 10 questions per level and 10 "
            "levels. You get one cheat per level. Answer 100 questions in a row to win.");
    } else if (screen_ == screen::kHighscores) {
        std::string line = "High scores.";
        if (s.current_score > 0) {
            line += " Your score: " + std::to_string(s.current_score) + ".";
        }
        line += " " + std::string(rating_message(s.current_score));
        for (int i = 0; i < kScoresTold; ++i) {
            line += " " + std::to_string(i + 1) + ": " +
                    std::to_string(game_.scores[static_cast<std::size_t>(i)]) + ".";
        }
        out_.say(line);
    } else if (screen_ == screen::kWinner) {
        out_.say("You win! 100 right answers in a row! Score " + std::to_string(s.current_score) +
                 ".");
    } else if (screen_ == screen::kDaily) {
        out_.say("Daily round, " + format_date(game_.today()) +
                 ". Ten questions, the same for everyone today. A wrong answer shows the right "
                 "one and the round goes on. You score one for each right answer. The cheat "
                 "works once.");
    } else if (screen_ == screen::kDailyResult) {
        const DailyRound& d = game_.daily;
        out_.say(d.finished
                     ? "Daily round result: " + std::to_string(d.score) + " of " +
                           std::to_string(d.marks.size()) + (d.practice ? ", practice" : "") +
                           ". Day streak " + std::to_string(d.streak) + ", best streak " +
                           std::to_string(d.best_streak) + "."
                     : "Daily round: none played yet.");
    } else if (screen_ == screen::kStats) {
        const ModeTotals& t = game_.stats.ordinary;
        out_.say("Statistics. Games " + std::to_string(t.games) + ", wins " +
                 std::to_string(t.wins) + ", best " + std::to_string(t.best) + ". Daily rounds " +
                 std::to_string(game_.stats.daily.games) + ", day streak " +
                 std::to_string(day_streak(game_.stats.daily_scores, game_.today())) +
                 ". Sets on: " + titles_on(game_) + ".");
    } else if (screen_ == screen::kSets) {
        const std::vector<SetListing> sets = list_sets(game_);
        out_.say("Question sets: " + std::to_string(sets.size()) + ". On: " + titles_on(sets) +
                 ". Each set's switch turns it on or off; one set stays on.");
    } else if (screen_.starts_with("level_") || screen_ == screen::kFirstLevel) {
        out_.say(level_and_score(s) + " Continue comes in three seconds.");
    } else {
        out_.say(screen_ + ".");
    }
}

void Narrator::tell_question() {
    const GameState& s = game_.state;
    const std::string_view right = answer_control_kind(s.currentanswer);
    const Element* control = right.empty() ? nullptr : game_.rt().first(right);
    if (s.stillplaying != 0 || s.doublescoreprevention != 0 || control == nullptr ||
        !control->visible) {
        return;
    }
    // In a round of fixed length wrong answers count too.
    const int number =
        game_.mode().round_length() > 0 ? game_.tally.answered + 1 : s.numbercorrect + 1;
    std::string q = "Question " + std::to_string(number) + ":";
    for (const std::string* line : {&s.questionline1, &s.questionline2, &s.questionline3}) {
        if (!blank(*line)) {
            q += " " + *line;
        }
    }
    if (s.currentanswer >= 5) {
        q += " True or false?";
    } else {
        for (const std::string* a : {&s.answer_A, &s.answer_B, &s.answer_C, &s.answer_D}) {
            q += " " + *a + ".";
        }
    }
    const std::int64_t now = game_.rt().now();
    if (q != seen_) {
        seen_ = q;
        seen_at_ = now;
    }
    if (q != question_ && now - seen_at_ >= kSettleSteps) {
        question_ = q;
        out_.say(q);
    }
}

void Narrator::tell_result() {
    const GameState& s = game_.state;
    const int was = taken_;
    taken_ = s.doublescoreprevention;
    if (was != 0 || s.doublescoreprevention == 0 || s.playeranswer == 0) {
        return;
    }
    // The mode says what an answer led to: the daily round goes on after a wrong one, and
    // ends after its last question.
    const QuizMode& mode = game_.mode();
    const std::string score = std::to_string(s.current_score);
    if (mode.round_length() > 0 && s.stillplaying != 0) {
        out_.say(std::string(s.playeranswer == s.currentanswer ? "Right!" : "Wrong.") +
                 " Round over: " + score + " of " + std::to_string(mode.round_length()) + ".");
    } else if (s.playeranswer != s.currentanswer && !mode.wrong_answer_ends_game()) {
        out_.say("Wrong. The answer was " + answer_words(s, s.currentanswer) + ". Score " + score +
                 ".");
    } else if (s.playeranswer != s.currentanswer) {
        out_.say("Wrong. The answer was " + answer_words(s, s.currentanswer) +
                 ". Game over with a score of " + std::to_string(s.current_score) + ".");
    } else if (s.stillplaying != 0) {
        out_.say("Right! You win with a score of " + std::to_string(s.current_score) + ".");
    } else if (mode.raises_levels() && s.numbercorrect % 10 == 0) {
        out_.say("Right! On to level " + std::to_string(s.current_level) + ". Score " +
                 std::to_string(s.current_score) + ".");
    } else {
        out_.say("Right! Score " + std::to_string(s.current_score) + ".");
    }
}

void Narrator::update_controls() {
    const Runtime& rt = game_.rt();
    std::vector<ControlButton> now;
    const std::vector<Element*> all = rt.elements();
    for (const Element* e : rt.focus_order()) {
        int index = 0;
        for (const Element* other : all) {
            if (other == e) {
                break;
            }
            index += other->kind() == e->kind() ? 1 : 0;
        }
        now.push_back({e->kind(), index, e->label()});
    }
    if (now != controls_) {
        controls_ = std::move(now);
        out_.set_controls(controls_);
    }
}

namespace {

// The control a screen reader's button stands for, if the screen still shows it.
const Element* control(Runtime& rt, const std::string& kind, int index) {
    return rt.has_kind(kind) ? rt.nth(kind, index) : nullptr;
}

}  // namespace

void press_control(Game& game, const std::string& kind, int index) {
    if (const Element* e = control(game.rt(), kind, index)) {
        game.rt().queue_release_to(*e);
    }
}

void focus_control(Game& game, const std::string& kind, int index) {
    if (const Element* e = control(game.rt(), kind, index)) {
        game.rt().focus_on(*e);
    }
}

}  // namespace ht
