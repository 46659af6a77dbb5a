// Which question comes next (the round first, then the used marks, seeding a short bank),
// and how its answers are laid out on the controls.
#include "quiz/question_draw.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "bank/question_bank.hpp"
#include "bank/rotation.hpp"
#include "platform/services/ini.hpp"
#include "quiz/answer_codes.hpp"
#include "quiz/question_sets.hpp"

namespace ht {

namespace {

constexpr int kSeedBelow = 5;  // unused questions left before a draw
// Picks tried before the draw gives up on chance and takes a pickable record directly; with
// one pickable record in 227 the chance of needing more is below e^-400.
constexpr int kMaxPicks = 100'000;

constexpr std::size_t kTrueFalseField = 7;
constexpr std::size_t kTypeField = 8;

// Laid out soundly: a damaged type would show all six controls with A right, a damaged
// true/false value would leave no control right. Such a record is never drawn.
bool showable(const QuestionRecord& r) {
    if (field_is_number(r[kTypeField], 1)) {
        return true;
    }
    return field_is_number(r[kTypeField], 2) &&
           (field_is_number(r[kTrueFalseField], 1) || field_is_number(r[kTrueFalseField], 2));
}

bool pickable(const QuestionRecord& r) {
    return field_is_number(r[kUsedField], kUnusedMark) && showable(r);
}

bool owed(const Rotation& rotation, const QuestionRecord& r) {
    return rotation.shown.count(rotation_key(r)) == 0;
}

// Records the table really holds, whatever the counter says.
int table_size(const BankTable& bank) {
    return std::min<int>(bank.totalnumberofquestions,
                         static_cast<int>(bank.questionbankarray.size()));
}

std::vector<int> pickable_records(const BankTable& bank) {
    std::vector<int> out;
    const int total = table_size(bank);
    for (int i = 0; i < total; ++i) {
        if (pickable(bank.questionbankarray[static_cast<std::size_t>(i)])) {
            out.push_back(i);
        }
    }
    return out;
}

// The candidates the round still owes; when every one it owes carries a used mark (draws that
// were never seen: the opening's first, or one the screen left before it showed), those marks
// are given back first. Empty when the round owes nothing that can be drawn.
std::vector<int> owed_records(Game& game, BankTable& bank, const std::vector<int>& candidates) {
    std::vector<int> out;
    for (const int i : candidates) {
        if (owed(game.rotation, bank.questionbankarray[static_cast<std::size_t>(i)])) {
            out.push_back(i);
        }
    }
    if (!out.empty()) {
        return out;
    }
    const int total = table_size(bank);
    for (int i = 0; i < total; ++i) {
        QuestionRecord& r = bank.questionbankarray[static_cast<std::size_t>(i)];
        if (showable(r) && owed(game.rotation, r)) {
            r[kUsedField] = std::to_string(kUnusedMark);
            out.push_back(i);
        }
    }
    return out;
}

// Record index (0-based) of the pick, by independent random picks over the whole table until
// one lands on a candidate.
int pick_record(Game& game, const BankTable& bank, const std::vector<int>& candidates) {
    const int total = table_size(bank);
    std::vector<bool> candidate(static_cast<std::size_t>(total), false);
    for (const int i : candidates) {
        candidate[static_cast<std::size_t>(i)] = true;
    }
    for (int tries = 0; tries < kMaxPicks; ++tries) {
        const int i = game.svc().random.irandom(total - 1);
        if (candidate[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    const auto k = game.svc().random.irandom(static_cast<int>(candidates.size()) - 1);
    return candidates[static_cast<std::size_t>(k)];
}

void lay_out_multiple_choice(Game& game) {
    GameState& s = game.state;
    Runtime& rt = game.rt();
    rt.hide("btn_true");
    rt.hide("btn_false");
    for (int code = 1; code <= 4; ++code) {
        rt.show(answer_control_kind(code));
    }
    s.answer_T = " ";
    s.answer_type = " ";
    const int place = game.svc().random.irandom(3) + 1;
    std::string* lines[] = {&s.answer_A, &s.answer_B, &s.answer_C, &s.answer_D};
    if (place != 1) {
        // The right answer (so far in line A) and the text in its new place change places.
        std::swap(*lines[0], *lines[place - 1]);
        s.currentanswer = place;
    }
    s.answer_A = "A: " + s.answer_A;
    s.answer_B = "B: " + s.answer_B;
    s.answer_C = "C: " + s.answer_C;
    s.answer_D = "D: " + s.answer_D;
}

void lay_out_true_false(Game& game, const std::string& true_false) {
    GameState& s = game.state;
    Runtime& rt = game.rt();
    for (std::string* f :
         {&s.answer_A, &s.answer_B, &s.answer_C, &s.answer_D, &s.answer_T, &s.answer_type}) {
        *f = " ";
    }
    rt.show("btn_true");
    rt.show("btn_false");
    for (int code = 1; code <= 4; ++code) {
        rt.hide(answer_control_kind(code));
    }
    if (field_is_number(true_false, 1)) {
        s.currentanswer = 5;
    } else if (field_is_number(true_false, 2)) {
        s.currentanswer = 6;
    }
}

// Puts a record on show: its text in the state, its answers laid out.
void present(Game& game, const QuestionRecord& r) {
    GameState& s = game.state;
    game.tally.on_question(r, game.rt().now());
    s.questionline1 = r[0];
    s.questionline2 = r[1];
    s.questionline3 = r[2];
    s.answer_A = r[3];
    s.answer_B = r[4];
    s.answer_C = r[5];
    s.answer_D = r[6];
    s.answer_T = r[7];
    s.answer_type = r[8];
    s.question_used = r[kUsedField];
    s.currentanswer = 1;

    // The layout blanks answer_T, so the true/false value is read before it.
    const std::string true_false = s.answer_T;
    const auto type = parse_decimal(s.answer_type);
    s.anstype_realnumber = type && *type >= 0 && *type <= 1'000'000 ? static_cast<int>(*type) : 0;
    if (s.anstype_realnumber == 1) {
        lay_out_multiple_choice(game);
    } else if (s.anstype_realnumber == 2) {
        lay_out_true_false(game, true_false);
    }
}

// The day's next question: the one after those answered, so the opening's second draw shows
// the first question again rather than skipping it.
void present_daily_question(Game& game) {
    const auto next = static_cast<std::size_t>(game.tally.answered);
    if (next >= game.daily.questions.size()) {
        return;
    }
    present(game, game.daily.questions[next]);
    game.daily.on_screen = next;
    game.state.doublescoreprevention = 0;
}

// The draw within one set's table: the seed when it runs low, the round first, the mark
// saved at once.
void draw_from(Game& game, BankTable& bank) {
    Storage& storage = game.svc().storage;
    if (bank.totalnumberofquestions - bank.numberofusedquestions < kSeedBelow) {
        script_rewrite_database(bank, storage);
    }
    std::vector<int> candidates = pickable_records(bank);
    if (candidates.empty()) {
        // Damaged records can promise unused questions that no pick accepts: start afresh.
        script_rewrite_database(bank, storage);
        candidates = pickable_records(bank);
        if (candidates.empty()) {
            return;
        }
    }
    // The round first: no question comes a second time while one has not been seen.
    const std::vector<int> owed_now = owed_records(game, bank, candidates);
    const int index = pick_record(game, bank, owed_now.empty() ? candidates : owed_now);
    QuestionRecord& r = bank.questionbankarray[static_cast<std::size_t>(index)];
    game.rotation.drawn = rotation_key(r);
    game.drawn_from = set_of(game, bank);
    present(game, r);
    r[kUsedField] = std::to_string(kUsedMark);
    bank.numberofusedquestions += 1;
    // Every mark reaches the file at once: marks kept only in memory would be read away at
    // the next opening of the quiz, and the same questions would come round again.
    script_savedatabase(bank, storage);
    game.state.doublescoreprevention = 0;
}

// With several sets on, the draw picks a set in proportion to the questions it still owes the
// round (else to those it has unused), so every question on has the same chance and a large
// set is not starved; the draw within it is then the one-set draw.
BankTable& choose_table(Game& game, const std::vector<BankTable*>& tables) {
    std::vector<int> weights;
    for (BankTable* table : tables) {
        int owed_here = 0;
        for (const int i : pickable_records(*table)) {
            owed_here +=
                owed(game.rotation, table->questionbankarray[static_cast<std::size_t>(i)]) ? 1 : 0;
        }
        weights.push_back(owed_here);
    }
    if (std::all_of(weights.begin(), weights.end(), [](int w) { return w == 0; })) {
        for (std::size_t t = 0; t < tables.size(); ++t) {
            weights[t] =
                std::max(0, tables[t]->totalnumberofquestions - tables[t]->numberofusedquestions);
        }
    }
    int total = 0;
    for (const int w : weights) {
        total += w;
    }
    if (total <= 0) {
        return *tables.front();  // every set short: its draw seeds it
    }
    int pick = game.svc().random.irandom(total - 1);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        if (pick < weights[t]) {
            return *tables[t];
        }
        pick -= weights[t];
    }
    return *tables.back();
}

}  // namespace

void script_load_question(Game& game) {
    if (game.mode().questions() == QuestionSource::daily_picks) {
        game.rotation.drawn.reset();  // the day's questions are no part of the ordinary round
        present_daily_question(game);
        return;
    }
    const std::vector<BankTable*> tables = tables_on(game);
    draw_from(game, tables.size() == 1 ? *tables.front() : choose_table(game, tables));
}

void note_question_seen(Game& game) {
    Rotation& rotation = game.rotation;
    if (!rotation.drawn) {
        return;
    }
    rotation.shown.insert(*rotation.drawn);
    rotation.drawn.reset();
    const std::vector<BankTable*> tables = tables_on(game);
    bool round_done = true;
    for (const BankTable* bank : tables) {
        const int total = table_size(*bank);
        for (int i = 0; i < total && round_done; ++i) {
            const QuestionRecord& r = bank->questionbankarray[static_cast<std::size_t>(i)];
            round_done = !showable(r) || !owed(rotation, r);
        }
    }
    if (round_done) {
        rotation.shown.clear();  // every question seen once: the next round begins
    }
    if (!rotation.unreadable) {
        game.svc().storage.write_text(
            kShownFileName, serialize_rotation(rotation, std::vector<const BankTable*>(
                                                             tables.begin(), tables.end())));
    }
}

}  // namespace ht
