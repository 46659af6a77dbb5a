// A player's report of a question they think is wrong: what it said, what the game held right
// and what they answered, kept in reports.txt in the storage folder. Nothing is sent anywhere.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/calendar_date.hpp"
#include "platform/services/storage.hpp"
#include "quiz/game_state.hpp"
#include "quiz/reported_question.hpp"

namespace ht {

inline constexpr std::string_view kReportsFileName = "reports.txt";
// The newest reports kept; older ones fall off the front of the file.
inline constexpr std::size_t kReportsKept = 200;
// A file past this is not ours to rewrite (200 reports come to well under 200 kB).
inline constexpr std::size_t kMaxReportsBytes = 1024u * 1024u;

// The question on show and the answer just given, read off the game state; nothing when the
// state holds no answered question.
std::optional<ReportedQuestion> reported_question(const GameState& s, std::string key,
                                                  std::string set_id);

// The report as text: a few plain lines, none of them empty, ending with a line end.
std::string report_text(const ReportedQuestion& q, const Date& date, std::string_view version);

// `old` (the file as it was) with `report` added after it, the oldest dropped past
// kReportsKept; reports are told apart by the empty line between them.
std::string with_report(std::string_view old, std::string_view report);

enum class ReportSaved { saved, unreadable, failed };
// Adds the report to reports.txt through the atomic save; a file that exists but cannot be
// read is left as it is.
ReportSaved save_report(const Storage& storage, std::string_view report);

}  // namespace ht
