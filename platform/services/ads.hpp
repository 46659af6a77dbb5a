// The banner-ad service. On desktop the banner is one of our own house banners (tips about the
// game, a different one each time a banner is added), drawn as an overlay above the whole screen
// and taking the taps that land on it, as a native ad view does; the same object records every call
// for scripts and tests.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/draw_list.hpp"
#include "platform/services/browser.hpp"
#include "platform/services/recent_log.hpp"
#include "platform/services/settings.hpp"

namespace ht {

struct BannerSize {
    int width = 0;
    int height = 0;
};

// The size kinds this service offers; kind 2 is the standard 320 x 50 phone banner.
std::optional<BannerSize> banner_size_of_kind(int kind);

// The house banner shows tips about the game, one design after another: each size has this
// many, in files under assets/ads.
inline constexpr int kBannerDesigns = 3;
// The tips by design, the three shown in turn and one more for the winner; the game names the
// one that fits the moment (a real ad network has no such choice and ignores it).
enum class HouseTip { eye = 0, awards = 1, one_slip = 2, daily_round = 3 };
inline constexpr int kHouseTips = 4;
// banner_WxH.png for design 0, banner_WxH_N.png for the others.
std::string banner_image(BannerSize size, int design);

class AdService {
  public:
    virtual ~AdService() = default;
    virtual void setup(std::string_view ad_unit_id) = 0;
    virtual void add_banner(std::string_view ad_unit_id, int size_kind, double x, double y) = 0;
    virtual double banner_width() const = 0;
    virtual double banner_height() const = 0;
    virtual void move_banner(double x, double y) = 0;
    virtual void remove_banner() = 0;
    virtual bool banner_shown() const = 0;
    // The house tip the next banner added shows, in place of the next in turn.
    virtual void prefer_tip(HouseTip tip) = 0;

    // Draws the banner above everything else on the screen.
    virtual void draw_overlay(DrawList& out) const = 0;
    // A tap on the banner belongs to the banner; true when it took the tap.
    virtual bool take_tap(double x, double y) = 0;
};

class HouseAds final : public AdService {
  public:
    struct Banner {
        bool shown = false;
        double x = 0, y = 0, w = 0, h = 0;
        std::string image;  // file under assets/ads
    };

    // A tap on the banner opens the game's own web page.
    HouseAds(Browser& browser, const Settings& settings) : browser_(browser), settings_(settings) {}

    void setup(std::string_view ad_unit_id) override;
    void add_banner(std::string_view ad_unit_id, int size_kind, double x, double y) override;
    double banner_width() const override { return banner_.shown ? banner_.w : 0; }
    double banner_height() const override { return banner_.shown ? banner_.h : 0; }
    void move_banner(double x, double y) override;
    void remove_banner() override;
    bool banner_shown() const override { return banner_.shown; }
    void prefer_tip(HouseTip tip) override { preferred_ = tip; }
    void draw_overlay(DrawList& out) const override;
    bool take_tap(double x, double y) override;

    const Banner& banner() const { return banner_; }
    bool hit(double px, double py) const;
    // The latest calls, oldest first.
    const std::deque<nlohmann::json>& calls() const { return calls_.entries(); }

  private:
    Browser& browser_;
    const Settings& settings_;
    Banner banner_;
    int next_design_ = 0;
    std::optional<HouseTip> preferred_;
    RecentLog<nlohmann::json> calls_;
};

}  // namespace ht
