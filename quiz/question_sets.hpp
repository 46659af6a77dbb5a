// The sets the game draws from: the built-in set, the sets shipped beside it and the player's
// own, which of them are on, and each one's bank table.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_record.hpp"
#include "bank/question_set.hpp"

namespace ht {

class Game;

// How the sets screen and the statistics name the built-in set.
inline constexpr std::string_view kBuiltinSetTitle = "The Original Set";

struct SetShelf {
    // Reads every set beside the built-in one (the shipped ones, then the player's); the
    // session gives it. Read on first need: the default game never reads them. Nothing while
    // the shipped sets are not there yet (a page still fetching its later files): asked again
    // at the next need, and the built-in set plays meanwhile.
    std::function<std::optional<std::vector<QuestionSet>>()> read;
    std::vector<QuestionSet> sets;
    bool read_done = false;
    // The ids settings.ini lists, until first needed: then the playable ones are `on`.
    std::vector<std::string> wanted;
    bool resolved = false;
    // The ids the draws take from, in the listed order.
    std::vector<std::string> on{std::string(kBuiltinSetId)};
    // The bank tables of the sets beside the built-in one, by id; each owns its bank file.
    std::map<std::string, BankTable> banks;
};

// What the sets screen lists of a set.
struct SetListing {
    std::string id;
    std::string title;
    std::string description;
    int count = 0;
    bool shipped = true;
    bool on = false;
    std::vector<std::string> problems;
    int skipped = 0;  // records left out of a playable set
};

// The sets beside the built-in one, as read (on the first call).
const std::vector<QuestionSet>& shelf_sets(Game& game);

// The bank file of a set beside the built-in one.
std::string set_bank_file(std::string_view id);

// Every set, the built-in one first, then as read (shipped sets by id, then the player's);
// reads them on the first call and says each one's problems once on the log.
std::vector<SetListing> list_sets(Game& game);
// Turns a set on or off, keeping one on at least, and saves the choice in settings.ini;
// false when refused (unknown, unplayable, or the last one on).
bool switch_set(Game& game, std::string_view id, bool on);

// Whether this platform brings a player's set in by a picker (a page), and opens it.
bool can_import_set(Game& game);
void import_set(Game& game);
// Reads the sets again once a picked set has landed (the sets screen asks every step); true
// when it did, so the screen lists them anew. The sets on stay on.
bool reread_sets_on_arrival(Game& game);

// The tables the draws take from, in order: the built-in table when its set is on, then each
// set's own. The default game (the built-in set alone) reads no set.
std::vector<BankTable*> tables_on(Game& game);
// The quiz screen's opening for the sets beside the built-in one: each table on is seeded if
// its file is missing, then loaded, as the built-in table is.
void open_set_banks(Game& game);
// The id of the set a table belongs to.
std::string set_of(const Game& game, const BankTable& table);

}  // namespace ht
