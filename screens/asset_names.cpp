// The asset names of every screen, quiz and score element (a test keeps this list whole).
#include "screens/asset_names.hpp"

#include "screens/text_styles.hpp"

namespace ht {

namespace {

constexpr std::string_view kSprites[] = {
    "ad_continue_to_game",
    "bgfade",
    "blood_drop",
    "btn_daily",
    "btn_play",
    "btn_share",
    "btn_stats",
    "btn_sets",
    "btn_sets_prev",
    "btn_sets_next",
    "btn_report",
    "btn_import_set",
    "spr_report_flag",
    "spr_set_switch",
    "spr_mark",
    "btn_effects",
    "btn_exit",
    "btn_help",
    "btn_highscores",
    "btn_mainmenu",
    "btn_music",
    "btn_start",
    "btn_testing",
    "btn_website",
    "continue_to_scores",
    "fadeout",
    "gamebg",
    "menubg",
    "spr_A",
    "spr_B",
    "spr_C",
    "spr_D",
    "spr_FALSE2",
    "spr_TRUE2",
    "spr_award_bullets",
    "spr_award_gun",
    "spr_award_hatchet",
    "spr_award_knife",
    "spr_award_noose",
    "spr_cheat",
    "spr_level",
    "spr_levelmeter",
    "spr_levelmetertop",
    "spr_right",
    "spr_screwdriver",
    "spr_syringe",
    "spr_thumbsdown",
    "spr_thumbsup",
    "spr_title",
    "spr_trophy",
    "spr_wrench",
    "white_box",
};

constexpr std::string_view kFonts[] = {font::kBobcat, font::kSmall, font::kWood};

}  // namespace

std::span<const std::string_view> sprite_names_used() {
    return kSprites;
}

std::span<const std::string_view> font_names_used() {
    return kFonts;
}

}  // namespace ht
