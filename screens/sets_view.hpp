// What the sets screen and the statistics say of the question sets, worked out from the
// listing alone, so it is tested on plain data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "quiz/question_sets.hpp"

namespace ht {

// Rows on a page of the sets screen: six fit at 800x480 above the way back.
inline constexpr int kSetsPerPage = 6;

// A set can be switched on: it has a question to play.
bool set_playable(const SetListing& set);
// Records a playable set's file held that are not played: each named fault is one record,
// and the counted ones past the named add their number.
int skipped_records(const SetListing& set);
// "1 question", "48 questions".
std::string questions_count(int count);
// Pages for `count` rows, at least one.
int set_pages(int count, int per_page);
// The titles of the sets that are on, in the listed order, joined with commas.
std::string titles_on(const std::vector<SetListing>& sets);
// The same for the game's choice; with the built-in set alone on (the default) no set file is
// read for it.
std::string titles_on(Game& game);

}  // namespace ht
