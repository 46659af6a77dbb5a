// Settings validation.
#include "platform/services/settings.hpp"

#include <algorithm>
#include <ostream>
#include <utility>

#include "platform/services/browser.hpp"
#include "platform/services/ini.hpp"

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
    if (doc.get(kSection, "motion")) {
        const long long v = doc.get_number(kSection, "motion", -1);
        if (v == 0 || v == 1) {
            motion = v == 1;
        } else {
            err << "horror-trivia: ignoring motion: it must be 1 or 0\n";
        }
    }
}

std::string with_sound_switches(std::string_view ini_text, bool music, bool effects) {
    IniDoc doc = IniDoc::parse(ini_text);
    doc.set_number(Settings::kSection, "music", music ? 1 : 0);
    doc.set_number(Settings::kSection, "effects", effects ? 1 : 0);
    return doc.to_string();
}

}  // namespace ht
