// The nine awards and the score screen's rating messages.
#pragma once

#include <array>
#include <string_view>

namespace ht {

struct Award {
    std::string_view kind;    // the award item's element kind
    std::string_view sprite;  // frame 0 not earned, frame 1 earned
    int threshold;            // the score of a game that completes the award's level
};

// In level order: award L is earned at 10 * L * (L + 1) / 2.
inline constexpr std::array<Award, 9> kAwards{{
    {"award_knife", "spr_award_knife", 10},
    {"award_hatchet", "spr_award_hatchet", 30},
    {"award_bullets", "spr_award_bullets", 60},
    {"award_gun", "spr_award_gun", 100},
    {"award_syringe", "spr_syringe", 150},
    {"award_noose", "spr_award_noose", 210},
    {"award_wrench", "spr_wrench", 280},
    {"award_screwdriver", "spr_screwdriver", 360},
    {"award_trophy", "spr_trophy", 450},
}};

// The score screen's verdict on a score above 0; "Where is your score?" for 0 or less.
std::string_view rating_message(int score);
// The top band's message stands apart on the score screen.
bool is_top_rating(int score);

}  // namespace ht
