// The bank file: the question table on disk, ten lines a record, and the operations the game
// runs on it (check, load, save, seed).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "bank/question_record.hpp"
#include "platform/services/storage.hpp"

namespace ht {

inline constexpr std::string_view kBankFileName = "qbank22.txt";
// Field 10 of a record marks whether its question was asked: a question still to ask reads as
// the number 1, one already asked as 2; other text reads as neither.
inline constexpr std::size_t kUsedField = 9;
inline constexpr long long kUnusedMark = 1;
inline constexpr long long kUsedMark = 2;

// Bounds for a damaged file. Storage refuses files over 64 MiB, but a file of bare newlines
// would still be millions of records of ten strings each, so a load stops after this many
// records (the shipped set has a few hundred). A field keeps at most this many bytes, so one
// huge line cannot reach the text layout of the screens (shown lines are a few dozen bytes).
inline constexpr int kMaxRecords = 100000;
inline constexpr std::size_t kMaxFieldBytes = 1024;

// Field text read as a whole decimal number equals `number`; other text equals no number.
bool field_is_number(std::string_view field, long long number);

// Replaces the records with those in `text` and sets totalnumberofquestions to their count;
// adds the records marked used to numberofusedquestions (the callers zero it first). Bytes
// outside printable ASCII read as '?'.
void parse_bank(std::string_view text, BankTable& table);
// Parses the next few records of the built-in set into the table's copy made ahead, so that
// a later parse of the set itself only copies them; false once the copy is whole.
bool parse_builtin_ahead(BankTable& table);
// Records 1..totalnumberofquestions, every field as one "\n"-ended line.
std::string serialize_bank(const BankTable& table);

// Seeds the bank file when it does not exist, unless the table in memory is already newer
// than the file could be (its last save failed).
void script_check_database(BankTable& table, const Storage& storage);
// Reads the bank file into the table, seeding it first when it is missing. A file that exists
// but cannot be read is left on disk as it is, for good: the table comes from the built-in set
// and lives in memory. While the table is newer than the file (an unreadable file, a failed
// save) the load recounts the table in memory instead of reading the file back over it.
void script_load_questionbankarray(BankTable& table, const Storage& storage);
// Writes the table atomically; false when it could not (the old file stays whole) or must not
// (an unreadable file is never written over).
bool script_savedatabase(BankTable& table, const Storage& storage);
// Writes the built-in set as the bank file, zeroes both counters and loads it. When the file
// cannot be written the table is filled from the built-in set in memory, so the game plays on.
void script_rewrite_database(BankTable& table, const Storage& storage);

}  // namespace ht
