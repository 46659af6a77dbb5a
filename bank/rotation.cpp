// The round's file: keys of the questions seen, one a line.
#include "bank/rotation.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <vector>

#include "bank/question_bank.hpp"

namespace ht {

std::uint64_t rotation_key(const QuestionRecord& record) {
    // FNV-1a over fields 1 to 9, each closed by a line end.
    std::uint64_t h = 14695981039346656037ull;
    for (std::size_t f = 0; f < kUsedField; ++f) {
        for (const char c : record[f]) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
        h = (h ^ '\n') * 1099511628211ull;
    }
    return h;
}

void parse_rotation(std::string_view text, Rotation& rotation) {
    constexpr std::size_t kKeyDigits = 16;
    rotation.shown.clear();
    while (!text.empty() && rotation.shown.size() < static_cast<std::size_t>(kMaxRecords)) {
        const std::size_t nl = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, nl);
        text.remove_prefix(std::min(nl + 1, text.size()));
        std::uint64_t key = 0;
        const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), key, 16);
        if (line.size() == kKeyDigits && ec == std::errc() && end == line.data() + line.size()) {
            rotation.shown.insert(key);
        }
    }
}

std::string serialize_rotation(const Rotation& rotation, const BankTable& bank) {
    return serialize_rotation(rotation, std::vector<const BankTable*>{&bank});
}

std::string serialize_rotation(const Rotation& rotation,
                               const std::vector<const BankTable*>& banks) {
    // In bank order, and only keys of the banks: a replaced bank leaves no stale keys behind.
    std::string out;
    std::unordered_set<std::uint64_t> written;
    for (const BankTable* bank : banks) {
        for (const QuestionRecord& record : bank->questionbankarray) {
            const std::uint64_t key = rotation_key(record);
            if (rotation.shown.count(key) != 0 && written.insert(key).second) {
                char line[18];
                std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(key));
                out += line;
            }
        }
    }
    return out;
}

void load_rotation(Rotation& rotation, const Storage& storage) {
    if (rotation.loaded) {
        return;
    }
    rotation.loaded = true;
    if (!storage.exists(kShownFileName)) {
        return;
    }
    const auto text = storage.read_text(kShownFileName, Storage::kMaxIniBytes);
    if (!text) {
        rotation.unreadable = true;
        storage.warn("cannot read " + std::string(kShownFileName) + " in " +
                     storage.dir().string() +
                     "; it is left as it is and the round of questions is kept for this run only");
        return;
    }
    parse_rotation(*text, rotation);
}

}  // namespace ht
