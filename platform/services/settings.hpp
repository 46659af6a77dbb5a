// The two settings: built-in defaults, then settings.ini, then the command line.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ht {

class Storage;

struct Settings {
    static constexpr const char* kFileName = "settings.ini";
    static constexpr const char* kSection = "settings";

    std::string ad_unit_id = "horror-trivia-house-banner";
    // Empty: the game's own about page, which start-up fills in.
    std::string website_url;
    // The player's sound switches; a value other than 1 or 0 keeps the default.
    bool music = true;
    bool effects = true;
    // Motion: 1 full, 0 reduced (decorations still, flashes calmed); unset, the system's
    // preference where there is one (a browser's prefers-reduced-motion), else full.
    std::optional<bool> motion;
    // The question sets the game draws from, by id, as settings.ini lists them; unset: the
    // built-in set alone. The game drops ids it has no playable set for.
    std::optional<std::vector<std::string>> sets;
    static constexpr std::size_t kMaxSetsOn = 64;
    // False under --mute: the run is silent and the switches are not saved.
    bool remember_sound = true;
    // settings.ini exists but could not be read: it is never written over, and the switches
    // hold for this run only.
    bool file_unreadable = false;

    // Applies the values found in settings.ini text; bad values are reported to `err` and the
    // current ones kept.
    void apply_ini(std::string_view ini_text, std::ostream& err);
    // Returns false and reports to `err` when the value is refused.
    bool set_ad_unit_id(std::string_view id, std::ostream& err);
    bool set_website_url(std::string_view url, std::ostream& err);
};

class Storage;

// Applies settings.ini from the storage folder, if there is one. One that cannot be read (or is
// larger than an INI file can be) is said once and marked unreadable.
void apply_settings_file(Settings& settings, const Storage& storage, std::ostream& err);

// The settings.ini text with the sound switches set (1 on, 0 off): only their two lines
// change (or are added to the [settings] section); every other line, line end included, is
// kept as it was.
std::string with_sound_switches(std::string_view ini_text, bool music, bool effects);
// settings.ini rewritten by `edit` (which gets its text, "" when there is none) through the
// atomic writer; a file that cannot be read is never written over. `what` names the values
// in the one line said when they cannot be saved ("the sound switches").
void save_settings_edit(const Storage& storage, const Settings& settings,
                        const std::function<std::string(std::string_view)>& edit,
                        std::string_view what);

// The same edit for the `sets` line: the ids, comma-separated.
std::string with_sets(std::string_view ini_text, const std::vector<std::string>& ids);

}  // namespace ht
