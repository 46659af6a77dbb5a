// The desktop's house banners: the ad calls recorded, our own banner picture drawn as an
// overlay, and a tap on it taken before the screen beneath.
#include "platform/services/ads.hpp"

#include <array>
#include <utility>

namespace ht {

std::optional<BannerSize> banner_size_of_kind(int kind) {
    // Kinds 0 to 4: large banner, full banner, standard banner, leaderboard, medium rectangle.
    static constexpr std::array<BannerSize, 5> kSizes{
        {{320, 100}, {468, 60}, {320, 50}, {728, 90}, {300, 250}}};
    if (kind < 0 || kind >= static_cast<int>(kSizes.size())) {
        return std::nullopt;
    }
    return kSizes[static_cast<std::size_t>(kind)];
}

std::string banner_image(BannerSize size, int design) {
    std::string name = "banner_" + std::to_string(size.width) + "x" + std::to_string(size.height);
    if (design > 0) {
        name += "_" + std::to_string(design);
    }
    return name + ".png";
}

void HouseAds::setup(std::string_view ad_unit_id) {
    calls_.push({{"op", "setup"}, {"id", std::string(ad_unit_id)}});
}

void HouseAds::add_banner(std::string_view ad_unit_id, int size_kind, double x, double y) {
    calls_.push({{"op", "add_banner"},
                 {"id", std::string(ad_unit_id)},
                 {"kind", size_kind},
                 {"x", x},
                 {"y", y}});
    const auto size = banner_size_of_kind(size_kind);
    const std::optional<HouseTip> preferred = std::exchange(preferred_, std::nullopt);
    if (!size) {
        // An unknown size shows nothing, as a real service refuses an unknown size.
        banner_ = Banner{};
        return;
    }
    int design = next_design_;
    if (preferred) {
        design = static_cast<int>(*preferred);
    } else {
        next_design_ = (next_design_ + 1) % kBannerDesigns;
    }
    banner_ = Banner{true,
                     x,
                     y,
                     static_cast<double>(size->width),
                     static_cast<double>(size->height),
                     banner_image(*size, design)};
}

void HouseAds::move_banner(double x, double y) {
    calls_.push({{"op", "move_banner"}, {"x", x}, {"y", y}});
    banner_.x = x;
    banner_.y = y;
}

void HouseAds::remove_banner() {
    calls_.push({{"op", "remove_banner"}});
    banner_ = Banner{};
}

void HouseAds::draw_overlay(DrawList& out) const {
    if (banner_.shown) {
        out.cmds.emplace_back(BannerCmd{banner_.image, banner_.x, banner_.y, banner_.w, banner_.h});
    }
}

bool HouseAds::take_tap(double x, double y) {
    if (!hit(x, y)) {
        return false;
    }
    browser_.open(settings_.website_url);
    return true;
}

bool HouseAds::hit(double px, double py) const {
    return banner_.shown && px >= banner_.x && px < banner_.x + banner_.w && py >= banner_.y &&
           py < banner_.y + banner_.h;
}

}  // namespace ht
