// Lists a folder's set files without following links, then reads each whole within its bound.
#include "session/set_files.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "platform/services/storage.hpp"

namespace ht {

namespace {

constexpr std::size_t kMaxHeaderBytes = 64 * 1024;

// The ids of the plain `<id>.txt` files in `dir`, sorted.
std::vector<std::string> set_ids_in(const std::filesystem::path& dir, std::size_t limit) {
    std::vector<std::string> ids;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code type_ec;
        if (!std::filesystem::is_regular_file(it->symlink_status(type_ec))) {
            continue;
        }
        const std::string name = it->path().filename().string();
        if (name.size() > 4 && name.ends_with(".txt")) {
            std::string id = name.substr(0, name.size() - 4);
            if (is_set_id(id)) {
                ids.push_back(std::move(id));
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    if (ids.size() > limit) {
        ids.resize(limit);
    }
    return ids;
}

QuestionSet read_one(const std::filesystem::path& dir, const std::string& id, bool shipped) {
    QuestionSet set;
    set.id = id;
    set.shipped = shipped;
    const std::filesystem::path file = dir / (id + ".txt");
    const std::string shown = (shipped ? "" : "sets/") + id + ".txt";
    if (const auto header = read_whole_file(dir / (id + ".ini"), kMaxHeaderBytes)) {
        apply_set_header(set, *header);
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        set.title = set.title.empty() ? id : set.title;
        set.problems.push_back(shown + ": cannot be read");
        return set;
    }
    if (size > kMaxSetBytes) {
        set.title = set.title.empty() ? id : set.title;
        set.problems.push_back(shown + ": larger than 1 MiB, so not read");
        return set;
    }
    const auto text = read_whole_file(file, kMaxSetBytes);
    if (!text) {
        set.title = set.title.empty() ? id : set.title;
        set.problems.push_back(shown + ": cannot be read");
        return set;
    }
    read_set_records(set, shown, *text);
    return set;
}

}  // namespace

std::optional<std::vector<QuestionSet>> read_question_sets(const std::filesystem::path& shipped,
                                                           const std::filesystem::path& own) {
    std::error_code ec;
    if (!std::filesystem::is_directory(shipped, ec)) {
        return std::nullopt;
    }
    std::vector<QuestionSet> sets;
    for (const std::string& id : set_ids_in(shipped, kMaxOwnSetFiles * 4)) {
        sets.push_back(read_one(shipped, id, true));
    }
    const std::size_t shipped_count = sets.size();
    for (const std::string& id : set_ids_in(own, kMaxOwnSetFiles)) {
        const bool taken =
            std::any_of(sets.begin(), sets.begin() + static_cast<std::ptrdiff_t>(shipped_count),
                        [&](const QuestionSet& s) { return s.id == id; });
        if (taken) {
            QuestionSet refused;
            refused.id = id;
            refused.title = id;
            refused.shipped = false;
            refused.problems.push_back("sets/" + id +
                                       ".txt: a set that comes with the game has this name; "
                                       "rename the file to play it");
            sets.push_back(std::move(refused));
            continue;
        }
        sets.push_back(read_one(own, id, false));
    }
    return sets;
}

}  // namespace ht
