// The sets screen's words for a set: playable or not, its skipped records, its count.
#include "screens/sets_view.hpp"

#include <charconv>
#include <string_view>

#include "quiz/game.hpp"

namespace ht {

namespace {

// The number just before `suffix` at the end of `text`, else 0.
int number_before(std::string_view text, std::string_view suffix) {
    if (!text.ends_with(suffix)) {
        return 0;
    }
    text.remove_suffix(suffix.size());
    const std::size_t start = text.find_last_not_of("0123456789") + 1;
    int n = 0;
    std::from_chars(text.data() + start, text.data() + text.size(), n);
    return n;
}

}  // namespace

bool set_playable(const SetListing& set) {
    return set.count > 0;
}

int skipped_records(const SetListing& set) {
    if (!set_playable(set)) {
        return 0;
    }
    int n = 0;
    for (const std::string& problem : set.problems) {
        if (problem.find(": record ") != std::string::npos) {
            n += 1;
        }
        n += number_before(problem, " more records skipped");
        n += number_before(problem, " more left out");
    }
    return n;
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
