// The sets screen's words for a set: playable or not, its skipped records, its count.
#include "screens/sets_view.hpp"

#include <string_view>

#include "quiz/game.hpp"

namespace ht {

bool set_playable(const SetListing& set) {
    return set.count > 0;
}

int skipped_records(const SetListing& set) {
    return set_playable(set) ? set.skipped : 0;
}

std::string questions_count(int count) {
    return std::to_string(count) + (count == 1 ? " question" : " questions");
}

int set_pages(int count, int per_page) {
    return count <= per_page ? 1 : (count + per_page - 1) / per_page;
}

std::string titles_on(Game& game) {
    tables_on(game);  // settles the choice: the built-in set alone reads no set file
    if (game.shelf.on.size() == 1 && game.shelf.on.front() == kBuiltinSetId) {
        return std::string(kBuiltinSetTitle);
    }
    return titles_on(list_sets(game));
}

std::string titles_on(const std::vector<SetListing>& sets) {
    std::string out;
    for (const SetListing& set : sets) {
        if (set.on) {
            out += (out.empty() ? "" : ", ") + set.title;
        }
    }
    return out;
}

}  // namespace ht
