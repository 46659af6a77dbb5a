// Kinds that stand on several screens: the way back to the menu, the award items with the
// lighter between levels, and the banner that the level and winner screens show.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/screen.hpp"
#include "platform/services/ads.hpp"
#include "quiz/game_element.hpp"
#include "scores/awards.hpp"

namespace ht {

// A control whose picture carries its kind's name.
class PictureControl : public GameElement {
  public:
    bool pressable() const override { return true; }
    void on_create() override;
    std::string label() const override;
};

// A continue control: Return or Space takes it once it is shown, through its touch handler.
class ContinueControl : public PictureControl {
  public:
    void on_key(std::string_view key) override;
};

// Back to the main menu: clears the score, takes the score board and the help text away at
// once, fades the screen and goes to Main 15 steps after the last release.
class btn_mainmenu final : public PictureControl {
  public:
    // A result screen's share control stands before it; the way back stays the first focus.
    bool is_first_focus() const override { return true; }
    void on_release() override;
    // Escape, through the same handler as a touch.
    void on_key(std::string_view key) override;
    void on_timer(int n) override;
};

// What a result screen offers to share; the share control asks the screen's element that is one.
class ShareSource {
  public:
    virtual ~ShareSource() = default;
    virtual std::string share_text() const = 0;
};

// Puts the screen's result on the clipboard (or the share sheet) and says so for a moment.
class btn_share final : public PictureControl {
  public:
    void on_release() override;
    void on_timer(int n) override;
    void on_draw(DrawContext& d) override;

  private:
    std::string note_;
};

// Keeps a report of a missed question in reports.txt, puts the same text on the clipboard (or
// the share sheet) and says so for a moment. On the score screen it reports the question that
// ended the game and stands hidden after a win; on the daily result one stands under each
// missed question's mark.
class btn_report final : public PictureControl {
  public:
    void on_create() override;
    void on_release() override;
    void on_timer(int n) override;
    void on_draw(DrawContext& d) override;
    std::string label() const override;
    // The daily result's: the day's `missed`-th wrong answer, question `number` of the round.
    void report_daily(std::size_t missed, int number);

  private:
    const ReportedQuestion* question() const;
    std::optional<std::size_t> daily_;
    int number_ = 0;
    bool reported_ = false;
    std::vector<std::string> note_;
};

// An award: frame 0 not earned, frame 1 earned; only a lighter changes the frame.
class AwardItem : public GameElement {
  public:
    explicit AwardItem(const Award& award) : award_(award) {}
    void on_create() override;

  private:
    const Award& award_;
};

// clang-format off
class award_knife final : public AwardItem { public: award_knife() : AwardItem(kAwards[0]) {} };
class award_hatchet final : public AwardItem { public: award_hatchet() : AwardItem(kAwards[1]) {} };
class award_bullets final : public AwardItem { public: award_bullets() : AwardItem(kAwards[2]) {} };
class award_gun final : public AwardItem { public: award_gun() : AwardItem(kAwards[3]) {} };
class award_syringe final : public AwardItem { public: award_syringe() : AwardItem(kAwards[4]) {} };
class award_noose final : public AwardItem { public: award_noose() : AwardItem(kAwards[5]) {} };
class award_wrench final : public AwardItem { public: award_wrench() : AwardItem(kAwards[6]) {} };
class award_screwdriver final : public AwardItem {
public: award_screwdriver() : AwardItem(kAwards[7]) {} };
class award_trophy final : public AwardItem { public: award_trophy() : AwardItem(kAwards[8]) {} };
// clang-format on

// Lights every award item on the screen whose threshold `award` reaches; never unlights.
void light_awards(Runtime& rt, int award);

// A faint dark band behind a row of awards across the screen, so the row stands apart from a
// backdrop's moon, house or neon sign; its edges fade out in a few thin steps.
class award_band final : public GameElement {
  public:
    void on_draw(DrawContext& d) override;
};

// Lights the awards of the running score between levels, else those of the best score.
class show_reward final : public GameElement {
  public:
    void on_create() override;
    void on_step() override;

  private:
    int award_ = 0;
};

// Where a screen shows the nine award items: rows of `per_row` starting at (x, y).
struct AwardGrid {
    double x = 0, y = 0;
    int per_row = 9;
};

// A screen's placements: the lighter first, the nine award items, then the rest.
std::vector<Placement> with_award_items(Placement lighter, AwardGrid grid,
                                        std::initializer_list<Placement> rest);

// Adds the standard banner, showing `tip`, and moves it to the middle of the surface (ad_x,
// ad_y unrounded).
void place_banner(Game& game, HouseTip tip);

// The house tip for the level screen before `level`: the rule that ends a game as it starts,
// then the eye, then the awards, in turn, so two levels in a row never show the same one and
// the awards' tip comes while there are awards left to earn.
HouseTip level_tip(int level);
// The winner has every award and no use for the eye: the daily round is what is left.
inline constexpr HouseTip kWinnerTip = HouseTip::daily_round;
// Takes the banner away if one is shown: the banner goes with the screen that showed it.
void remove_banner_if_shown(Game& game);

// Registers every kind above.
void register_shared_kinds(Runtime& rt);

}  // namespace ht
