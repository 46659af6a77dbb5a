// The high-score table: INI text built with IniDoc, written through the atomic writer.
#include "scores/high_scores.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/ini.hpp"

namespace ht {

bool script_hs_save(const ScoreTable& table, const Storage& storage) {
    IniDoc doc;
    for (std::size_t k = 0; k < table.size(); ++k) {
        doc.set_number(kScoresSection, std::to_string(k), table[k]);
    }
    return storage.write_text(kScoresFileName, doc.to_string());
}

void script_hs_load(ScoreTable& table, const Storage& storage) {
    if (!storage.exists(kScoresFileName)) {
        return;
    }
    // An existing file that cannot be read (or is too large) holds no scores.
    const IniDoc doc = IniDoc::parse(storage.read_text(kScoresFileName).value_or(std::string()));
    for (std::size_t k = 0; k < table.size(); ++k) {
        const long long value = doc.get_number(kScoresSection, std::to_string(k), 0);
        table[k] = value >= 0 && value <= kMaxStoredScore ? static_cast<int>(value) : 0;
    }
}

void script_update_hs(ScoreTable& table, int current_score, const Storage& storage) {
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
    // Always saved; a failed write leaves the old file and keeps the update in memory.
    script_hs_save(table, storage);
}

void scores_startup(ScoreTable& table, const Storage& storage) {
    table.fill(0);
    if (!storage.exists(kScoresFileName)) {
        script_hs_save(table, storage);
    }
    script_hs_load(table, storage);
}

}  // namespace ht
