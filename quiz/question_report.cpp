// Reports of questions, written into the storage folder's reports.txt for the player to pass on.
#include "quiz/question_report.hpp"

#include "quiz/answer_controls.hpp"

namespace ht {

namespace {

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

}  // namespace

std::optional<ReportedQuestion> reported_question(const GameState& s, std::string key,
                                                  std::string set_id) {
    const bool true_false = s.currentanswer >= 5;
    const int first = true_false ? 5 : 1;
    const int last = true_false ? 6 : 4;
    if (s.currentanswer < 1 || s.currentanswer > 6 || s.playeranswer < first ||
        s.playeranswer > last) {
        return std::nullopt;
    }
    ReportedQuestion q;
    q.set_id = std::move(set_id);
    q.key = std::move(key);
    for (const std::string* line : {&s.questionline1, &s.questionline2, &s.questionline3}) {
        if (!blank(*line)) {
            q.lines.push_back(*line);
        }
    }
    for (int code = first; code <= last; ++code) {
        q.answers.push_back(answer_words(s, code));
    }
    q.right = static_cast<std::size_t>(s.currentanswer - first);
    q.given = static_cast<std::size_t>(s.playeranswer - first);
    return q;
}

std::string report_text(const ReportedQuestion& q, const Date& date, std::string_view version) {
    std::string out =
        "Question report, " + format_date(date) + ", Horror Trivia " + std::string(version) + "\n";
    out += "Set: " + q.set_id + "\n";
    if (!q.key.empty()) {
        out += "Question key: " + q.key + "\n";
    }
    for (const std::string& line : q.lines) {
        out += "Question: " + line + "\n";
    }
    for (std::size_t i = 0; i < q.answers.size(); ++i) {
        out +=
            "Answer: " + q.answers[i] + (i == q.right ? "  <- the game's right answer" : "") + "\n";
    }
    out += "Answer given: " + (q.given < q.answers.size() ? q.answers[q.given] : "") + "\n";
    return out;
}

std::string with_report(std::string_view old, std::string_view report) {
    std::vector<std::string_view> reports;
    std::size_t at = 0;
    while (at < old.size()) {
        std::size_t end = old.find("\n\n", at);
        end = end == std::string_view::npos ? old.size() : end + 1;
        if (old.substr(at, end - at).find_first_not_of(" \n") != std::string_view::npos) {
            reports.push_back(old.substr(at, end - at));
        }
        at = end;
        while (at < old.size() && old[at] == '\n') {
            ++at;
        }
    }
    const std::size_t keep = kReportsKept - 1;
    const std::size_t from = reports.size() > keep ? reports.size() - keep : 0;
    std::string out;
    for (std::size_t i = from; i < reports.size(); ++i) {
        out.append(reports[i]);
        if (!out.ends_with('\n')) {
            out += '\n';
        }
        out += '\n';
    }
    out.append(report);
    return out;
}

ReportSaved save_report(const Storage& storage, std::string_view report) {
    std::string old;
    if (storage.exists(kReportsFileName)) {
        const auto text = storage.read_text(kReportsFileName, kMaxReportsBytes);
        if (!text) {
            storage.warn("cannot read " + std::string(kReportsFileName) +
                         "; the report is on the clipboard only");
            return ReportSaved::unreadable;
        }
        old = *text;
    }
    return storage.write_text(kReportsFileName, with_report(old, report)) ? ReportSaved::saved
                                                                          : ReportSaved::failed;
}

}  // namespace ht
