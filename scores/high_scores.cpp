// The high-score table: INI text built with IniDoc, written through the atomic writer.
#include "scores/high_scores.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/ini.hpp"

namespace ht {

namespace {

// Saves and says so once when the file falls behind the table.
void save_and_note(const ScoreTable& table, ScoreFileState& file, const Storage& storage) {
    const bool written = script_hs_save(table, storage);
    if (!written && !file.save_failed) {
        storage.warn("cannot save " + std::string(kScoresFileName) + " in " +
                     storage.dir().string() + " (" + storage.last_error() +
                     "); the scores are kept in memory and saved at the next game's end");
    }
    file.save_failed = !written;
}

}  // namespace

bool script_hs_save(const ScoreTable& table, const Storage& storage) {
    IniDoc doc;
    for (std::size_t k = 0; k < table.size(); ++k) {
        doc.set_number(kScoresSection, std::to_string(k), table[k]);
    }
    return storage.write_text(kScoresFileName, doc.to_string());
}

bool script_hs_load(ScoreTable& table, const Storage& storage) {
    if (!storage.exists(kScoresFileName)) {
        return true;
    }
    const auto text = storage.read_text(kScoresFileName, Storage::kMaxIniBytes);
    if (!text) {
        return false;
    }
    const IniDoc doc = IniDoc::parse(*text);
    for (std::size_t k = 0; k < table.size(); ++k) {
        const long long value = doc.get_number(kScoresSection, std::to_string(k), 0);
        table[k] = value >= 0 && value <= kMaxStoredScore ? static_cast<int>(value) : 0;
    }
    return true;
}

void script_update_hs(ScoreTable& table, ScoreFileState& file, int current_score,
                      const Storage& storage) {
    std::vector<int> list;
    for (const int entry : table) {
        if (entry != 0) {
            list.push_back(entry);
        }
    }
    list.push_back(current_score);
    std::sort(list.begin(), list.end(), std::greater<>());
    // Entries past the end of the list keep their old values.
    const std::size_t n = std::min(table.size(), list.size());
    std::copy_n(list.begin(), n, table.begin());
    // Saved every time; a failed write leaves the old file and keeps the update in memory.
    if (!file.unreadable) {
        save_and_note(table, file, storage);
    }
}

void scores_startup(ScoreTable& table, ScoreFileState& file, const Storage& storage) {
    // A second start-up would read the file back over scores that it could not take.
    if (file.started) {
        return;
    }
    file.started = true;
    table.fill(0);
    if (!storage.exists(kScoresFileName)) {
        save_and_note(table, file, storage);
    }
    if (!script_hs_load(table, storage)) {
        file.unreadable = true;
        storage.warn("cannot read " + std::string(kScoresFileName) + " in " +
                     storage.dir().string() +
                     "; it is left as it is and this run's scores are not saved");
    }
}

}  // namespace ht
