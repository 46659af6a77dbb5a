// The two settings: built-in defaults, then settings.ini, then the command line.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace ht {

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
    // False under --mute: the run is silent and the switches are not saved.
    bool remember_sound = true;

    // Applies the values found in settings.ini text; bad values are reported to `err` and the
    // current ones kept.
    void apply_ini(std::string_view ini_text, std::ostream& err);
    // Returns false and reports to `err` when the value is refused.
    bool set_ad_unit_id(std::string_view id, std::ostream& err);
    bool set_website_url(std::string_view url, std::ostream& err);
};

// The settings.ini text with the sound switches set (1 on, 0 off) and every other key of
// `ini_text` kept.
std::string with_sound_switches(std::string_view ini_text, bool music, bool effects);

}  // namespace ht
