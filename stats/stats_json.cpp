// stats.json's text: the parser refuses what it cannot trust, so a damaged file is never
// written over; the writer's output is the file's format, byte for byte.
#include "stats/stats_json.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace ht {

namespace {

using Json = nlohmann::ordered_json;

constexpr long long kMaxCount = 1'000'000'000'000LL;  // beyond this a number is damage
constexpr int kMaxGameValue = 1'000'000'000;

// Bytes in a well-formed UTF-8 sequence at the start of `s` (its first byte is not ASCII), or
// 0 when there is none.
std::size_t utf8_length(std::string_view s) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char c = b(0);
    const std::size_t n = c >= 0xF0 && c <= 0xF4  ? 4
                          : c >= 0xE0 && c < 0xF0 ? 3
                          : c >= 0xC2 && c < 0xE0 ? 2
                                                  : 0;
    if (n == 0 || n > s.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if ((n == 3 && c == 0xE0 && b(1) < 0xA0) || (n == 3 && c == 0xED && b(1) >= 0xA0) ||
        (n == 4 && c == 0xF0 && b(1) < 0x90) || (n == 4 && c == 0xF4 && b(1) >= 0x90)) {
        return 0;
    }
    return n;
}

const char* mode_name(GameMode m) {
    return m == GameMode::daily ? "daily" : "ordinary";
}

// A game is one row, its fields in the order the file names under "game_fields". A field of
// GameRecord is a name here, a case in the reader's game_field and a value in serialize_stats.
constexpr std::array<const char*, 8> kGameFields{"when",  "mode", "score",  "level",
                                                 "right", "won",  "cheats", "seconds"};
// A game row with every field met, one bit each.
constexpr unsigned kAllGameFields = (1u << kGameFields.size()) - 1;

// --- the writer: by hand, a few times faster than building the document first -------------

// The file's text, written into one buffer that grows by doubling: a piece costs a copy and
// a bounds check, where appending to a std::string costs a call.
class TextOut {
  public:
    explicit TextOut(std::size_t expected) : text_(std::max<std::size_t>(expected, 64), '\0') {}

    TextOut& operator+=(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        used_ += s.size();
        return *this;
    }
    TextOut& operator+=(char c) {
        *room(1) = c;
        ++used_;
        return *this;
    }
    void number(long long n) {
        constexpr std::size_t kMaxDigits = 20;  // a sign and 19 digits
        char* at = room(kMaxDigits);
        used_ += static_cast<std::size_t>(std::to_chars(at, at + kMaxDigits, n).ptr - at);
    }
    std::string take() && {
        text_.resize(used_);
        return std::move(text_);
    }

  private:
    char* room(std::size_t n) {
        if (text_.size() - used_ < n) {
            text_.resize(std::max(2 * text_.size(), used_ + n));
        }
        return text_.data() + used_;
    }

    std::string text_;
    std::size_t used_ = 0;
};

// Bytes a JSON string can hold as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlainBytes = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

// A JSON string; bytes that are not UTF-8 (a question set is ASCII, but a file may not be)
// become '?', so the file always reads back.
void put_string(TextOut& out, std::string_view s) {
    out += '"';
    std::size_t plain = 0;  // start of the bytes not yet copied
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (kPlainBytes[c]) {
            ++i;
            continue;
        }
        out += s.substr(plain, i - plain);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            const char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
            out += std::string_view(escape, sizeof escape);
            ++i;
        } else {
            const std::size_t n = utf8_length(s.substr(i));
            if (n == 0) {
                out += '?';
                ++i;
            } else {
                out += s.substr(i, n);
                i += n;
            }
        }
        plain = i;
    }
    out += s.substr(plain);
    out += '"';
}

void put_number(TextOut& out, long long n) {
    out.number(n);
}

// A date as format_date writes it, digit by digit: a player of years has thousands.
void put_date(TextOut& out, const Date& d) {
    if (d.year < 0 || d.year > 9999 || d.month < 0 || d.month > 99 || d.day < 0 || d.day > 99) {
        put_string(out, format_date(d));
        return;
    }
    const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
    const char text[12] = {'"',
                           digit(d.year / 1000),
                           digit(d.year / 100),
                           digit(d.year / 10),
                           digit(d.year),
                           '-',
                           digit(d.month / 10),
                           digit(d.month),
                           '-',
                           digit(d.day / 10),
                           digit(d.day),
                           '"'};
    out += std::string_view(text, sizeof text);
}

void put_totals(TextOut& out, const ModeTotals& t) {
    out += "{\"games\":";
    put_number(out, t.games);
    out += ",\"wins\":";
    put_number(out, t.wins);
    out += ",\"best\":";
    put_number(out, t.best);
    out += ",\"score_sum\":";
    put_number(out, t.score_sum);
    out += ",\"answered\":";
    put_number(out, t.answered);
    out += ",\"right\":";
    put_number(out, t.right);
    out += ",\"longest_run\":";
    put_number(out, t.longest_run);
    out += ",\"levels\":[";
    for (std::size_t i = 0; i < t.levels.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        put_number(out, t.levels[i]);
    }
    out += "]}";
}

// --- the reader: one pass, no document ------------------------------------------------------

// Reads the file in one pass over its text, with no document built first (several times
// faster than building one): each value is checked and stored by its place in the file's one shape.
// Anything else marks the file damaged; reading goes on only to find a newer version's number.
// Keys are matched where they are met and kept as small numbers, so nothing is allocated per
// value but what the statistics keep.
class StatsReader {
  public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return scalar(Value{}); }
    bool boolean(bool b) { return scalar(Value{Value::a_bool, b ? 1 : 0, {}}); }
    bool number_integer(number_integer_t n) {
        return n < 0 ? bad() : scalar(Value{Value::a_number, static_cast<long long>(n), {}});
    }
    bool number_unsigned(number_unsigned_t n) {
        return n > static_cast<number_unsigned_t>(kMaxCount)
                   ? bad()
                   : scalar(Value{Value::a_number, static_cast<long long>(n), {}});
    }
    bool number_float(number_float_t, const string_t&) { return bad(); }
    bool string(string_t& v) { return text_value(v); }
    bool text_value(std::string_view v) { return scalar(Value{Value::a_text, 0, v}); }
    bool binary(binary_t&) { return bad(); }
    bool key(string_t& k) { return key_name(k); }
    bool key_name(std::string_view k);
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }

    ParsedStats result(bool parsed) {
        ParsedStats out;
        if (version_ > kStatsVersion) {
            out.status = StatsRead::newer;
            return out;
        }
        constexpr unsigned kSections = 0x3F;
        if (!parsed || damaged_ || version_ < 1 || sections_ != kSections ||
            totals_seen_[0] != kTotalsFields || totals_seen_[1] != kTotalsFields ||
            fields_named_ != kGameFields.size()) {
            out.status = StatsRead::damaged;
            return out;
        }
        if (stats_.games.size() > kKeptGames) {
            stats_.games.erase(stats_.games.begin(),
                               stats_.games.end() - static_cast<std::ptrdiff_t>(kKeptGames));
        }
        out.stats = std::move(stats_);
        return out;
    }

  private:
    struct Value {
        enum Kind { no_kind, a_bool, a_number, a_text } kind = no_kind;
        long long n = 0;
        std::string_view s;
    };
    // The file's top-level members, each a bit of `sections_` once met.
    enum Section : int { kNoSection, kVersion, kTotals, kDaily, kQuestions, kFieldNames, kGames };
    // A key as a number whose meaning depends on where it stands: a Section at the top, a mode
    // (kOrdinary, kDailyMode) inside "totals", a count's place in kTotalsNames (or kLevels)
    // inside a mode's totals, a QuestionField inside a question. kOther: no meaning there.
    static constexpr int kOther = -1;
    static constexpr int kOrdinary = 0;
    static constexpr int kDailyMode = 1;
    static constexpr int kLevels = 7;  // after the seven counts of a totals object
    enum QuestionField : int { kText, kAsked, kMissed };
    struct Frame {
        bool array = false;
        int key = kOther;       // an object's last key
        std::size_t index = 0;  // an array's next index
        int slot = kOther;      // the key this container stands under in an object
        unsigned seen = 0;      // fields met, one bit each
        int section = kNoSection;
    };
    // Fields of a totals object: seven counts and the levels.
    static constexpr unsigned kTotalsFields = 0xFF;
    static constexpr std::size_t kMaxDepth = 8;
    static constexpr std::array<std::string_view, 7> kTotalsNames{
        "games", "wins", "best", "score_sum", "answered", "right", "longest_run"};
    static constexpr std::array<long long ModeTotals::*, 7> kTotalsMembers{
        &ModeTotals::games,    &ModeTotals::wins,  &ModeTotals::best,       &ModeTotals::score_sum,
        &ModeTotals::answered, &ModeTotals::right, &ModeTotals::longest_run};

    static int section_of(std::string_view name) {
        static constexpr std::array<std::string_view, 6> kNames{
            "version", "totals", "daily", "questions", "game_fields", "games"};
        for (std::size_t i = 0; i < kNames.size(); ++i) {
            if (name == kNames[i]) {
                return static_cast<int>(i) + 1;
            }
        }
        return kNoSection;
    }
    static unsigned section_bit(int section) {
        return section == kNoSection ? 0 : 1u << (section - 1);
    }

    bool bad() {
        damaged_ = true;
        return true;
    }

    std::size_t depth() const { return depth_; }
    Frame& top() { return stack_[depth_ - 1]; }

    bool open(bool array) {
        if (depth_ >= kMaxDepth) {
            return false;  // no file of ours nests this deep: damage, and no time spent on it
        }
        Frame f;
        f.array = array;
        if (depth_ > 0) {
            Frame& parent = top();
            if (parent.array) {
                ++parent.index;
            } else {
                f.slot = parent.key;
            }
            f.section = depth_ == 1 ? std::max(parent.key, 0) : parent.section;
        }
        stack_[depth_++] = f;
        if (damaged_) {
            return true;
        }
        // The one shape: which containers stand where.
        bool fits = false;
        switch (depth()) {
            case 1:
                fits = !array;
                break;
            case 2:
                sections_ |= section_bit(f.section);
                fits = (f.section == kTotals || f.section == kDaily || f.section == kQuestions)
                           ? !array
                           : (f.section == kFieldNames || f.section == kGames) && array;
                break;
            case 3:
                if (f.section == kTotals) {
                    fits = !array && (f.slot == kOrdinary || f.slot == kDailyMode);
                } else if (f.section == kQuestions) {
                    fits = !array && stats_.questions.size() < kMaxQuestionEntries;
                    question_ = QuestionTally{};
                } else if (f.section == kGames) {
                    fits = array;
                    game_ = GameRecord{};
                }
                break;
            case 4:
                fits = f.section == kTotals && array && f.slot == kLevels;
                break;
            default:
                break;
        }
        return fits ? true : bad();
    }

    bool close() {
        const Frame f = top();
        --depth_;
        if (damaged_) {
            return true;
        }
        const std::size_t d = depth_ + 1;
        if (d == 3 && f.section == kQuestions) {
            if (f.seen != 0x7) {
                return bad();
            }
            auto& questions = stats_.questions;
            // The file lists them by key: each goes at the end, found without a search.
            if (questions.empty() || questions.rbegin()->first < question_key_) {
                questions.emplace_hint(questions.end(), question_key_, std::move(question_));
            } else {
                questions[question_key_] = std::move(question_);
            }
        } else if (d == 3 && f.section == kGames) {
            if (f.seen != kAllGameFields) {
                return bad();
            }
            stats_.games.push_back(std::move(game_));
            // A file with millions of rows keeps no more than twice the kept number in memory.
            if (stats_.games.size() >= 2 * kKeptGames) {
                stats_.games.erase(stats_.games.begin(),
                                   stats_.games.begin() + static_cast<std::ptrdiff_t>(kKeptGames));
            }
        } else if (d == 3 && f.section == kTotals) {
            totals_seen_[f.slot == kDailyMode ? 1 : 0] |= f.seen;
        } else if (d == 4) {
            if (f.index != kStatsLevels) {
                return bad();
            }
            top().seen |= 0x80;
        }
        return true;
    }

    // One field, once: bit `bit` of the container on top.
    bool first_time(unsigned bit) {
        unsigned& seen = top().seen;
        if ((seen & bit) != 0) {
            return false;
        }
        seen |= bit;
        return true;
    }

    long long count(const Value& v, long long max) {
        if (v.kind != Value::a_number || v.n > max) {
            damaged_ = true;
            return 0;
        }
        return v.n;
    }

    std::string text(const Value& v, std::size_t max) {
        if (v.kind != Value::a_text) {
            damaged_ = true;
            return {};
        }
        return std::string(cut_text(v.s, max));
    }

    ModeTotals& totals_of(int mode) { return mode == kDailyMode ? stats_.daily : stats_.ordinary; }

    bool scalar(const Value& v) {
        if (depth_ == 0) {
            return bad();
        }
        Frame& f = top();
        const std::size_t index = f.array ? f.index++ : 0;
        const std::size_t d = depth();
        if (d == 1) {
            // The version is read even in a damaged file: a newer one is told apart.
            if (f.key != kVersion) {
                return bad();
            }
            sections_ |= section_bit(kVersion);
            version_ = count(v, kMaxCount);
            return true;
        }
        if (damaged_) {
            return true;
        }
        switch (f.section) {
            case kDaily:
                if (d != 2 || !daily_key_ || stats_.daily_scores.size() >= kMaxDailyDates) {
                    return bad();
                }
                stats_.daily_scores[*daily_key_] = static_cast<int>(count(v, kMaxGameValue));
                return true;
            case kFieldNames:
                return d == 2 && v.kind == Value::a_text && index < kGameFields.size() &&
                               v.s == kGameFields[index]
                           ? (++fields_named_, true)
                           : bad();
            case kTotals: {
                if (d == 3) {
                    if (f.key < 0 || f.key >= kLevels || !first_time(1u << f.key)) {
                        return bad();
                    }
                    totals_of(f.slot).*kTotalsMembers[static_cast<std::size_t>(f.key)] =
                        count(v, kMaxCount);
                    return true;
                }
                if (d != 4) {
                    return bad();
                }
                ModeTotals& t = totals_of(stack_[2].slot);
                if (index >= t.levels.size()) {
                    return bad();
                }
                t.levels[index] = count(v, kMaxCount);
                return true;
            }
            case kQuestions:
                if (d != 3 || f.key < 0 || !first_time(1u << f.key)) {
                    return bad();
                }
                if (f.key == kText) {
                    question_.text = text(v, kMaxQuestionText);
                } else if (f.key == kAsked) {
                    question_.asked = count(v, kMaxCount);
                } else {
                    question_.missed = count(v, kMaxCount);
                }
                return true;
            case kGames:
                return d == 3 ? game_field(index, v) : bad();
            default:
                return bad();
        }
    }

    bool game_field(std::size_t i, const Value& v) {
        if (i >= kGameFields.size()) {
            return bad();
        }
        top().seen |= 1u << i;
        GameRecord& g = game_;
        switch (i) {
            case 0:
                if (v.kind == Value::a_text) {
                    g.when.assign(cut_text(v.s, 32));
                } else {
                    damaged_ = true;
                }
                break;
            case 1: {
                const std::string_view mode = v.kind == Value::a_text ? v.s : std::string_view{};
                if (mode == "ordinary") {
                    g.mode = GameMode::ordinary;
                } else if (mode == "daily" || mode == "practice") {
                    g.mode = GameMode::daily;
                    g.practice = mode == "practice";
                } else {
                    return bad();
                }
                break;
            }
            case 2:
                g.score = static_cast<int>(count(v, kMaxGameValue));
                break;
            case 3:
                g.level = static_cast<int>(count(v, kMaxGameValue));
                break;
            case 4:
                g.right = static_cast<int>(count(v, kMaxGameValue));
                break;
            case 5:
                if (v.kind != Value::a_bool) {
                    return bad();
                }
                g.won = v.n != 0;
                break;
            case 6:
                g.cheats = static_cast<int>(count(v, kMaxGameValue));
                break;
            default:
                g.seconds = static_cast<int>(count(v, kMaxGameValue));
                break;
        }
        return true;
    }

    std::array<Frame, kMaxDepth> stack_{};
    std::size_t depth_ = 0;
    Stats stats_;
    QuestionTally question_;
    GameRecord game_;
    std::string question_key_;       // the key of the question being read
    std::optional<Date> daily_key_;  // the date of the daily score being read
    long long version_ = 0;
    unsigned sections_ = 0;
    std::array<unsigned, 2> totals_seen_{};
    std::size_t fields_named_ = 0;
    bool damaged_ = false;
};

// Only a key at the top matters in a damaged file (it may name the version); elsewhere each is
// matched against the names its place allows.
bool StatsReader::key_name(std::string_view k) {
    Frame& f = top();
    const std::size_t d = depth();
    if (d == 1) {
        f.key = section_of(k);
        return true;
    }
    f.key = kOther;
    if (damaged_) {
        return true;
    }
    if (d == 2 && f.section == kTotals) {
        f.key = k == "ordinary" ? kOrdinary : k == "daily" ? kDailyMode : kOther;
    } else if (d == 2 && f.section == kDaily) {
        daily_key_ = parse_date(k);
    } else if (d == 2 && f.section == kQuestions) {
        question_key_.assign(k);
    } else if (d == 3 && f.section == kTotals) {
        for (std::size_t i = 0; i < kTotalsNames.size(); ++i) {
            if (k == kTotalsNames[i]) {
                f.key = static_cast<int>(i);
            }
        }
        f.key = k == "levels" ? kLevels : f.key;
    } else if (d == 3 && f.section == kQuestions) {
        f.key = k == "text" ? kText : k == "asked" ? kAsked : k == "missed" ? kMissed : kOther;
    }
    return true;
}

}  // namespace

ParsedStats parse_stats(std::string_view text) {
    StatsReader reader;
    // nlohmann's SAX reader checks the JSON (strings UTF-8) and hands each value on as it
    // meets it; the reader refuses anything out of its one shape, and nesting past its depth.
    const bool parsed = Json::sax_parse(text.begin(), text.end(), &reader);
    return reader.result(parsed);
}

std::string serialize_stats(const Stats& s) {
    // Room for the whole file, so it is written in one buffer (escapes aside).
    std::size_t size = 1024 + s.games.size() * 72 + s.daily_scores.size() * 20;
    for (const auto& [key, q] : s.questions) {
        size += key.size() + q.text.size() + 64;
    }
    TextOut out(size);
    out += "{\"version\":";
    put_number(out, kStatsVersion);
    out += ",\n\"totals\":{\"ordinary\":";
    put_totals(out, s.ordinary);
    out += ",\"daily\":";
    put_totals(out, s.daily);
    out += "},\n\"daily\":{";
    bool first = true;
    for (const auto& [date, score] : s.daily_scores) {
        out += first ? "" : ",";
        first = false;
        put_date(out, date);
        out += ':';
        put_number(out, score);
    }
    out += "},\n\"questions\":{";
    first = true;
    for (const auto& [key, q] : s.questions) {
        out += first ? "\n" : ",\n";
        first = false;
        put_string(out, key);
        out += ":{\"text\":";
        put_string(out, q.text);
        out += ",\"asked\":";
        put_number(out, q.asked);
        out += ",\"missed\":";
        put_number(out, q.missed);
        out += '}';
    }
    out += "},\n\"game_fields\":[";
    for (std::size_t i = 0; i < kGameFields.size(); ++i) {
        out += i > 0 ? ",\"" : "\"";
        out += kGameFields[i];
        out += '"';
    }
    // One game a line keeps the file readable and diffable at little cost in size.
    out += "],\n\"games\":[";
    first = true;
    for (const GameRecord& g : s.games) {
        out += first ? "\n[" : ",\n[";
        first = false;
        put_string(out, g.when);
        out += ",\"";
        out += g.practice ? "practice" : mode_name(g.mode);
        out += "\",";
        put_number(out, g.score);
        out += ',';
        put_number(out, g.level);
        out += ',';
        put_number(out, g.right);
        out += g.won ? ",true," : ",false,";
        put_number(out, g.cheats);
        out += ',';
        put_number(out, g.seconds);
        out += ']';
    }
    out += "]}\n";
    return std::move(out).take();
}

}  // namespace ht
