// Which sets are on, read when first needed, and their bank tables beside the built-in one.
#include "quiz/question_sets.hpp"

#include <algorithm>

#include "bank/builtin_questions.hpp"
#include "bank/question_bank.hpp"
#include "quiz/game.hpp"

namespace ht {

namespace {

void read_shelf(Game& game) {
    SetShelf& shelf = game.shelf;
    if (shelf.read_done) {
        return;
    }
    auto sets = shelf.read ? shelf.read()
                           : std::optional<std::vector<QuestionSet>>(std::vector<QuestionSet>{});
    if (!sets) {
        return;
    }
    shelf.read_done = true;
    shelf.sets = std::move(*sets);
    for (const QuestionSet& set : shelf.sets) {
        for (const std::string& problem : set.problems) {
            game.svc().storage.warn("question set " + set.id + ": " + problem);
        }
    }
}

const QuestionSet* find_set(const Game& game, std::string_view id) {
    for (const QuestionSet& set : game.shelf.sets) {
        if (set.id == id) {
            return &set;
        }
    }
    return nullptr;
}

bool playable(Game& game, std::string_view id) {
    if (id == kBuiltinSetId) {
        return true;
    }
    read_shelf(game);
    const QuestionSet* set = find_set(game, id);
    return set != nullptr && set->usable();
}

// The ids in the listed order: the built-in set first, then the shelf's.
std::vector<std::string> in_listed_order(const Game& game, const std::vector<std::string>& ids) {
    std::vector<std::string> out;
    const auto has = [&](std::string_view id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    if (has(kBuiltinSetId)) {
        out.emplace_back(kBuiltinSetId);
    }
    for (const QuestionSet& set : game.shelf.sets) {
        if (has(set.id)) {
            out.push_back(set.id);
        }
    }
    return out;
}

// The built-in set's records, counted once.
int builtin_count() {
    static const int count = [] {
        const std::string_view set = builtin_question_set();
        return static_cast<int>(std::count(set.begin(), set.end(), '\n') / 10);
    }();
    return count;
}

bool builtin_alone(const std::vector<std::string>& ids) {
    return ids.empty() || (ids.size() == 1 && ids.front() == kBuiltinSetId);
}

// The ids settings.ini asked for, taken once they are first needed (a page has the sets only
// once its later files are in): unknown or unplayable ones are dropped, and none left means
// the built-in set alone. The built-in set alone reads no set at all.
void resolve(Game& game) {
    SetShelf& shelf = game.shelf;
    if (shelf.resolved) {
        return;
    }
    if (builtin_alone(shelf.wanted)) {
        shelf.resolved = true;
        return;
    }
    read_shelf(game);
    if (!shelf.read_done) {
        return;  // not there yet: the built-in set plays until they are
    }
    shelf.resolved = true;
    std::vector<std::string> kept;
    for (const std::string& id : shelf.wanted) {
        if ((id == kBuiltinSetId || is_set_id(id)) &&
            std::find(kept.begin(), kept.end(), id) == kept.end() && playable(game, id)) {
            kept.push_back(id);
        }
    }
    shelf.on = kept.empty() ? std::vector<std::string>{std::string(kBuiltinSetId)}
                            : in_listed_order(game, kept);
}

void save_choice(Game& game) {
    save_settings_edit(
        game.svc().storage, game.svc().settings,
        [&game](std::string_view old) { return with_sets(old, game.shelf.on); }, "the sets chosen");
}

}  // namespace

const std::vector<QuestionSet>& shelf_sets(Game& game) {
    read_shelf(game);
    return game.shelf.sets;
}

std::string set_bank_file(std::string_view id) {
    return "qbank22-" + std::string(id) + ".txt";
}

std::vector<SetListing> list_sets(Game& game) {
    resolve(game);
    read_shelf(game);
    const auto on = [&](std::string_view id) {
        return std::find(game.shelf.on.begin(), game.shelf.on.end(), id) != game.shelf.on.end();
    };
    std::vector<SetListing> out;
    out.push_back({std::string(kBuiltinSetId),
                   std::string(kBuiltinSetTitle),
                   "The game's own questions, from every era of horror.",
                   builtin_count(),
                   true,
                   on(kBuiltinSetId),
                   {},
                   0});
    for (const QuestionSet& set : game.shelf.sets) {
        out.push_back({set.id, set.title, set.description, set.records, set.shipped,
                       on(set.id) && set.usable(), set.problems, set.usable() ? set.skipped : 0});
    }
    return out;
}

bool switch_set(Game& game, std::string_view id, bool on) {
    resolve(game);
    if (!playable(game, id)) {
        return false;
    }
    std::vector<std::string> ids = game.shelf.on;
    const auto at = std::find(ids.begin(), ids.end(), id);
    if (on == (at != ids.end())) {
        return false;
    }
    if (on) {
        ids.emplace_back(id);
    } else if (ids.size() > 1) {
        ids.erase(at);
    } else {
        return false;  // one set stays on
    }
    game.shelf.on = in_listed_order(game, ids);
    save_choice(game);
    return true;
}

bool can_import_set(Game& game) {
    return game.svc().file_import.available();
}

void import_set(Game& game) {
    game.svc().file_import.pick();
}

bool reread_sets_on_arrival(Game& game) {
    if (!game.svc().file_import.take_arrived()) {
        return false;
    }
    SetShelf& shelf = game.shelf;
    shelf.read_done = false;
    shelf.sets.clear();
    shelf.banks.clear();  // their seeds were the old sets'; the quiz's opening loads them again
    read_shelf(game);
    return true;
}

std::vector<BankTable*> tables_on(Game& game) {
    resolve(game);
    if (builtin_alone(game.shelf.on)) {
        return {&game.bank};
    }
    std::vector<BankTable*> out;
    for (const std::string& id : game.shelf.on) {
        if (id == kBuiltinSetId) {
            out.push_back(&game.bank);
            continue;
        }
        const QuestionSet* set = find_set(game, id);
        if (set == nullptr || !set->usable()) {
            continue;
        }
        auto [it, added] = game.shelf.banks.try_emplace(id);
        if (added) {
            it->second.file = set_bank_file(id);
            it->second.seed_text = set->seed;
        }
        out.push_back(&it->second);
    }
    if (out.empty()) {
        out.push_back(&game.bank);
    }
    return out;
}

void open_set_banks(Game& game) {
    Storage& storage = game.svc().storage;
    for (BankTable* table : tables_on(game)) {
        if (table == &game.bank) {
            continue;  // the quiz screen opens the built-in table itself
        }
        table->totalnumberofquestions = 0;
        table->numberofusedquestions = 0;
        script_check_database(*table, storage);
        script_load_questionbankarray(*table, storage);
    }
}

std::string set_of(const Game& game, const BankTable& table) {
    if (&table == &game.bank) {
        return std::string(kBuiltinSetId);
    }
    for (const auto& [id, bank] : game.shelf.banks) {
        if (&bank == &table) {
            return id;
        }
    }
    return {};
}

}  // namespace ht
