// Settings from settings.ini and the command line, each value checked before it is taken;
// the sound switches written back with the file's other lines kept.
#include "platform/services/settings.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include "platform/services/browser.hpp"
#include "platform/services/ini.hpp"
#include "platform/services/storage.hpp"

namespace ht {

bool Settings::set_ad_unit_id(std::string_view id, std::ostream& err) {
    constexpr std::size_t kMaxLength = 200;
    const bool printable = std::all_of(id.begin(), id.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f;
    });
    if (id.empty() || id.size() > kMaxLength || !printable) {
        err << "horror-trivia: ignoring ad_unit_id: it must be 1 to 200 printable characters\n";
        return false;
    }
    ad_unit_id = std::string(id);
    return true;
}

bool Settings::set_website_url(std::string_view url, std::ostream& err) {
    if (!is_web_url(url)) {
        err << "horror-trivia: ignoring website_url: it must be an http or https URL; keeping "
            << (website_url.empty() ? "the game's about page" : website_url) << "\n";
        return false;
    }
    website_url = std::string(url);
    return true;
}

void Settings::apply_ini(std::string_view ini_text, std::ostream& err) {
    const IniDoc doc = IniDoc::parse(ini_text);
    if (const auto id = doc.get(kSection, "ad_unit_id")) {
        set_ad_unit_id(*id, err);
    }
    if (const auto url = doc.get(kSection, "website_url")) {
        set_website_url(*url, err);
    }
    for (auto [key, field] : {std::pair{"music", &music}, std::pair{"effects", &effects}}) {
        if (!doc.get(kSection, key)) {
            continue;
        }
        const long long v = doc.get_number(kSection, key, -1);
        if (v == 0 || v == 1) {
            *field = v == 1;
        } else {
            err << "horror-trivia: ignoring " << key << ": it must be 1 or 0\n";
        }
    }
    if (const auto list = doc.get(kSection, "sets")) {
        std::vector<std::string> ids;
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t comma = std::min(rest.find(','), rest.size());
            std::string_view id = rest.substr(0, comma);
            rest.remove_prefix(std::min(comma + 1, rest.size()));
            while (!id.empty() && id.front() == ' ') {
                id.remove_prefix(1);
            }
            while (!id.empty() && id.back() == ' ') {
                id.remove_suffix(1);
            }
            if (!id.empty() && ids.size() < kMaxSetsOn) {
                ids.emplace_back(id);
            }
        }
        sets = std::move(ids);
    }
    if (doc.get(kSection, "motion")) {
        const long long v = doc.get_number(kSection, "motion", -1);
        if (v == 0 || v == 1) {
            motion = v == 1;
        } else {
            err << "horror-trivia: ignoring motion: it must be 1 or 0\n";
        }
    }
}

void apply_settings_file(Settings& settings, const Storage& storage, std::ostream& err) {
    if (!storage.exists(Settings::kFileName)) {
        return;
    }
    if (const auto ini = storage.read_text(Settings::kFileName, Storage::kMaxIniBytes)) {
        settings.apply_ini(*ini, err);
        return;
    }
    settings.file_unreadable = true;
    storage.warn("cannot read " + std::string(Settings::kFileName) + " in " +
                 storage.dir().string() +
                 "; it is left as it is and the sound switches hold for this run only");
}

namespace {

// One line of the file: its text and the line end it had ("\n", "\r\n" or none at the end).
struct Line {
    std::string_view text;
    std::string_view end;
};

std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        if (nl == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const bool cr = nl > 0 && text[nl - 1] == '\r';
        lines.push_back(
            {text.substr(0, cr ? nl - 1 : nl), text.substr(cr ? nl - 1 : nl, cr ? 2 : 1)});
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

bool same_nocase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The section a "[name]" line opens, as the INI reader sees it; none for other lines.
std::optional<std::string_view> section_of(std::string_view line) {
    constexpr std::string_view kBom = "\xef\xbb\xbf";
    if (line.substr(0, kBom.size()) == kBom) {
        line.remove_prefix(kBom.size());
    }
    line = trimmed(line);
    if (line.size() < 2 || line.front() != '[') {
        return std::nullopt;
    }
    const auto close = line.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(1, close - 1));
}

// The key of a "key = value" line; none for comments and lines without '='.
std::optional<std::string_view> key_of(std::string_view line) {
    const std::string_view t = trimmed(line);
    if (t.empty() || t.front() == ';' || t.front() == '#') {
        return std::nullopt;
    }
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) {
        return std::nullopt;
    }
    return trimmed(line.substr(0, eq));
}

using KeyValues = std::vector<std::pair<std::string_view, std::string>>;

// The edit itself, on text without NUL bytes.
std::string edit_keys(std::string_view ini_text, const KeyValues& values) {
    const std::vector<Line> lines = split_lines(ini_text);
    const std::string_view eol =
        ini_text.find("\r\n") != std::string_view::npos ? std::string_view("\r\n") : "\n";
    const std::size_t keys = values.size();
    // The reader takes the last of duplicated keys, in any [settings] section: that line
    // changes. A missing key goes after the last line of the last [settings] section.
    std::vector<std::optional<std::size_t>> where(keys);
    std::optional<std::size_t> section_end;  // one past its last non-blank line
    bool in_section = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto section = section_of(lines[i].text)) {
            in_section = same_nocase(*section, Settings::kSection);
            if (in_section) {
                section_end = i + 1;
            }
            continue;
        }
        if (!in_section) {
            continue;
        }
        if (!trimmed(lines[i].text).empty()) {
            section_end = i + 1;
        }
        if (const auto key = key_of(lines[i].text)) {
            for (std::size_t k = 0; k < keys; ++k) {
                if (same_nocase(*key, values[k].first)) {
                    where[k] = i;
                }
            }
        }
    }
    std::string added;
    for (std::size_t k = 0; k < keys; ++k) {
        if (!where[k]) {
            added += std::string(values[k].first) + " = " + values[k].second + std::string(eol);
        }
    }
    if (!section_end && !added.empty()) {
        added = "[" + std::string(Settings::kSection) + "]" + std::string(eol) + added;
    }

    std::string out;
    const auto add_block = [&](std::size_t at) {
        if (!added.empty() && at == section_end.value_or(lines.size())) {
            if (!out.empty() && out.back() != '\n') {
                out += eol;  // the last line had no line end
            }
            out += added;
        }
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        add_block(i);
        const Line& line = lines[i];
        bool changed = false;
        for (std::size_t k = 0; k < keys; ++k) {
            if (where[k] == i) {
                // Only the value changes: the key and the spacing after '=' stay as written.
                const std::size_t eq = line.text.find('=');
                const std::size_t value_at = line.text.find_first_not_of(" \t", eq + 1);
                out += std::string(line.text.substr(
                    0, value_at == std::string_view::npos ? line.text.size() : value_at));
                out += values[k].second;
                changed = true;
            }
        }
        if (!changed) {
            out += std::string(line.text);
        }
        out += std::string(line.end);
    }
    add_block(lines.size());
    return out;
}

// The edit on the text as the reader sees it, then checked by reading it back: damage the line
// edit cannot follow (a lone '[' makes the reader swallow the next line) gets the file in the
// reader's own form instead, which reads back as set.
std::string with_keys(std::string_view ini_text, const KeyValues& values) {
    // The reader stops at a NUL byte (damage): the edit goes into what it reads, and the bytes
    // from the NUL on follow as they were.
    const std::string_view rest = ini_text.substr(std::min(ini_text.find('\0'), ini_text.size()));
    const std::string edited =
        edit_keys(ini_text.substr(0, ini_text.size() - rest.size()), values) + std::string(rest);
    const IniDoc check = IniDoc::parse(edited);
    const bool read_back = std::all_of(values.begin(), values.end(), [&](const auto& kv) {
        return check.get(Settings::kSection, kv.first) == kv.second;
    });
    if (read_back) {
        return edited;
    }
    IniDoc doc = IniDoc::parse(ini_text);
    for (const auto& [key, value] : values) {
        doc.set(Settings::kSection, key, value);
    }
    return doc.to_string();
}

}  // namespace

std::string with_sound_switches(std::string_view ini_text, bool music, bool effects) {
    return with_keys(ini_text, {{"music", music ? "1" : "0"}, {"effects", effects ? "1" : "0"}});
}

void save_settings_edit(const Storage& storage, const Settings& settings,
                        const std::function<std::string(std::string_view)>& edit,
                        std::string_view what) {
    if (settings.file_unreadable) {
        return;  // an unreadable file may hold the player's own keys: never written over
    }
    const auto old = storage.exists(Settings::kFileName)
                         ? storage.read_text(Settings::kFileName, Storage::kMaxIniBytes)
                         : std::optional<std::string>("");
    if (!old) {
        storage.warn("cannot read " + std::string(Settings::kFileName) + "; " + std::string(what) +
                     " hold for this run only");
        return;
    }
    if (!storage.write_text(Settings::kFileName, edit(*old))) {
        storage.warn("cannot save " + std::string(what) + " in " +
                     std::string(Settings::kFileName) + "; they hold for this run");
    }
}

std::string with_sets(std::string_view ini_text, const std::vector<std::string>& ids) {
    std::string list;
    for (const std::string& id : ids) {
        list += (list.empty() ? "" : ",") + id;
    }
    return with_keys(ini_text, {{"sets", list}});
}

}  // namespace ht
