// The question set files on disk: the sets shipped in the assets, then the player's own in the
// storage folder's sets/, each read with the game's question rules.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "bank/question_set.hpp"

namespace ht {

// At most this many of the player's files are read (more is a folder of something else).
inline constexpr std::size_t kMaxOwnSetFiles = 50;

// Every `<id>.txt` (with its `<id>.ini` header, if any) in `shipped`, then in `own`, each
// folder by name. A file is only ever looked up by a name made from its id in its own folder;
// links and anything not a plain file are passed over. A player's set whose id a shipped set
// has already is refused, and says so. Nothing while `shipped` is not there (a page whose
// later files are still coming).
std::optional<std::vector<QuestionSet>> read_question_sets(const std::filesystem::path& shipped,
                                                           const std::filesystem::path& own);

}  // namespace ht
