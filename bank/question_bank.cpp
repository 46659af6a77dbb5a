// The bank file's line format and the check/load/save/seed operations over Storage.
#include "bank/question_bank.hpp"

#include <algorithm>

#include "bank/builtin_questions.hpp"
#include "platform/services/ini.hpp"

namespace ht {

namespace {

// Reads one line at a time; at the end of the text every read gives empty text.
class LineReader {
  public:
    explicit LineReader(std::string_view text, std::size_t pos = 0) : text_(text), pos_(pos) {}

    bool at_end() const { return pos_ >= text_.size(); }
    std::size_t pos() const { return pos_; }

    std::string_view next() {
        if (at_end()) {
            return {};
        }
        const std::size_t nl = text_.find('\n', pos_);
        std::string_view line;
        if (nl == std::string_view::npos) {
            line = text_.substr(pos_);
            pos_ = text_.size();
        } else {
            line = text_.substr(pos_, nl - pos_);
            pos_ = nl + 1;
            // Only a CR LF pair is a line end; a lone CR stays part of the text.
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
        }
        return line;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// The question set is printable ASCII, and so is what the fonts draw: any other byte (damage,
// or text in another encoding) becomes '?', never a box on screen or a bad byte in a reply.
// A field keeps at most kMaxFieldBytes.
std::string clean_field(std::string_view line) {
    std::string field(line.substr(0, std::min(line.size(), kMaxFieldBytes)));
    for (char& c : field) {
        if (c < ' ' || c > '~') {
            c = '?';
        }
    }
    return field;
}

// The set a seed writes: the built-in one, or the set that owns the table.
std::string_view seed_of(const BankTable& table) {
    return table.seed_text.empty() ? builtin_question_set() : table.seed_text;
}

// The seed's records in memory, where the file cannot hold them.
void fill_from_builtin(BankTable& table) {
    parse_bank(seed_of(table), table);
}

// Appends up to `limit` records read from `reader` to `records` (which never passes
// kMaxRecords); the end is tested only before a record, so a short last record takes empty
// fields.
void read_records(LineReader& reader, std::vector<QuestionRecord>& records, std::size_t limit) {
    for (std::size_t n = 0;
         n < limit && !reader.at_end() && records.size() < static_cast<std::size_t>(kMaxRecords);
         ++n) {
        QuestionRecord& record = records.emplace_back();
        for (std::string& field : record) {
            field = clean_field(reader.next());
        }
    }
}

bool is_builtin_set(std::string_view text) {
    const std::string_view set = builtin_question_set();
    return text.size() == set.size() && (text.data() == set.data() || text == set);
}

// The load's count over the table in memory, as if the file held exactly the table.
void recount(BankTable& table) {
    table.totalnumberofquestions = static_cast<int>(table.questionbankarray.size());
    for (const QuestionRecord& record : table.questionbankarray) {
        if (field_is_number(record[kUsedField], kUsedMark)) {
            ++table.numberofusedquestions;
        }
    }
}

// Records the outcome of a write; says so once when the file falls behind the table.
bool note_write(BankTable& table, const Storage& storage, bool written) {
    if (!written && !table.save_failed) {
        storage.warn("cannot save " + table.file + " in " + storage.dir().string() + " (" +
                     storage.last_error() +
                     "); the questions asked are kept in memory and saved at the next question");
    }
    table.save_failed = !written;
    return written;
}

// The load without the seed, for the seed itself: a load that seeds and a seed that loads
// would call each other without end while the file cannot be created.
void load_existing(BankTable& table, const Storage& storage) {
    table.totalnumberofquestions = 0;
    if (!storage.exists(table.file)) {
        fill_from_builtin(table);
        return;
    }
    const auto text = storage.read_text(table.file);
    if (!text) {
        // Unreadable or too large: it may still hold the player's marks, so it is left alone.
        storage.warn("cannot read " + table.file + " in " + storage.dir().string() +
                     "; it is left as it is and the questions are played from memory");
        table.file_unreadable = true;
        fill_from_builtin(table);
        return;
    }
    parse_bank(*text, table);
}

}  // namespace

bool field_is_number(std::string_view field, long long number) {
    const auto value = parse_decimal(field);
    return value && *value == number;
}

void parse_bank(std::string_view text, BankTable& table) {
    if (table.builtin_ahead_done && is_builtin_set(text)) {
        // The same text's records, parsed ahead; the copy reuses the table's own strings.
        table.questionbankarray = table.builtin_ahead;
    } else {
        table.questionbankarray.clear();
        LineReader reader(text);
        read_records(reader, table.questionbankarray, std::string_view::npos);
    }
    table.totalnumberofquestions = static_cast<int>(table.questionbankarray.size());
    for (const QuestionRecord& record : table.questionbankarray) {
        if (field_is_number(record[kUsedField], kUsedMark)) {
            ++table.numberofusedquestions;
        }
    }
}

bool parse_builtin_ahead(BankTable& table) {
    if (table.builtin_ahead_done) {
        return false;
    }
    // A few hundred microseconds of a slow phone's time a piece.
    constexpr std::size_t kRecordsAPiece = 16;
    const std::string_view set = builtin_question_set();
    LineReader reader(set, table.builtin_ahead_at);
    read_records(reader, table.builtin_ahead, kRecordsAPiece);
    table.builtin_ahead_at = reader.pos();
    table.builtin_ahead_done =
        reader.at_end() || table.builtin_ahead.size() >= static_cast<std::size_t>(kMaxRecords);
    return !table.builtin_ahead_done;
}

std::string serialize_bank(const BankTable& table) {
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(table.totalnumberofquestions, 0)),
                 table.questionbankarray.size());
    std::string out;
    for (std::size_t k = 0; k < count; ++k) {
        for (const std::string& field : table.questionbankarray[k]) {
            out += field;
            out += '\n';
        }
    }
    return out;
}

void script_check_database(BankTable& table, const Storage& storage) {
    // A table newer than its missing file is the run's bank: a seed would drop its marks.
    if (!storage.exists(table.file) && !table.save_failed) {
        script_rewrite_database(table, storage);
    }
}

void script_load_questionbankarray(BankTable& table, const Storage& storage) {
    table.totalnumberofquestions = 0;
    if (table.file_unreadable || table.save_failed) {
        recount(table);
        return;
    }
    if (!storage.exists(table.file)) {
        script_check_database(table, storage);
        return;
    }
    load_existing(table, storage);
}

bool script_savedatabase(BankTable& table, const Storage& storage) {
    if (table.file_unreadable) {
        return false;
    }
    return note_write(table, storage, storage.write_text(table.file, serialize_bank(table)));
}

void script_rewrite_database(BankTable& table, const Storage& storage) {
    const bool written = !table.file_unreadable &&
                         note_write(table, storage, storage.write_text(table.file, seed_of(table)));
    table.totalnumberofquestions = 0;
    table.numberofusedquestions = 0;
    if (!written) {
        // The old file, if any, stays on disk untouched; the game plays from memory and the
        // next save or seed writes again.
        fill_from_builtin(table);
        return;
    }
    load_existing(table, storage);
}

}  // namespace ht
